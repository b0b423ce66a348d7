/*
 * Builds the controls page as a hidden dialog and returns its panel for the caller to show. The
 * actions from Bindings::Actions() become rebind buttons in two columns, and the texts and badge
 * of each button are handed to the ControlsPage component through its rows. Clicks go back to that
 * component, except DONE, which just deactivates the panel.
 */
#include "game/scenes/ControlsObjects.h"

#include "game/scenes/SceneUi.h"
#include "game/screens/ControlsPage.h"

namespace vorn::ControlsObjects {

GameObject& Create(Transform* root) {
    using namespace SceneUi;
    GameObject& panel = Dialog("controlsPanel", root, {1000, 640});
    panel.SetActive(false);
    Transform* c = &panel.transform();
    auto* page = panel.AddComponent<ControlsPage>();
    Title("controlsPageTitle", c, "CONTROLS", 40, {400, 60}, {0, 275});
    page->familyText = Label("controlsFamily", c, "", 14, {280, 28}, {345, 275});
    page->familyText->color = kDim;
    Label("drivingHeader", c, "DRIVING", 20, {460, 30}, {-245, 230})->color = kGold;
    Label("menusHeader", c, "MENUS", 20, {460, 30}, {245, 230})->color = kGold;
    int driving = 0, menus = 0;
    for (const ActionInfo& a : Bindings::Actions()) {
        // Each column counts its own rows, so the order within a column follows
        // Bindings::Actions(). The third driving action gets row 2 and y = 185 - 104 = 81. Eight
        // rows fit: row 7 ends at y -202, while row 8 would run into the status line, whose top is
        // at -213.
        int row = a.menu ? menus++ : driving++;
        std::string name = std::string("Rebind_") + a.name;
        std::string action = a.name;
        // The handler outlives this loop, so it holds its own copy of the action name and a Ref it
        // tests before use.
        Ref<ControlsPage> self(page);
        Button* b =
            Styled(BoundButton(name, c, a.label,
                               [self, action] {
                                   if (self) self->Rebind(action);
                               },
                               {470, 46}, {a.menu ? 245.0f : -245.0f, 185.0f - 52.0f * static_cast<float>(row)}),
                   a.menu ? kGrey : kBlue);
        Transform* t = &b->transform();
        // The caption is found by name, the button's plus "Label"; without a match it keeps its
        // default look. Narrowed to 150 it spans x -225 to -75, leaving -70 to 100 for the keys
        // and 100 to 230 for the pad badge.
        if (Transform* l = t->Find(name + "Label")) {
            if (auto* text = l->gameObject().GetComponent<Text>()) {
                text->alignment = TextAlignment::MiddleLeft;
                text->fontSize = 16;
            }
            if (auto* r = l->gameObject().GetComponent<RectTransform>()) {
                r->sizeDelta = {150, 46};
                r->anchoredPosition = {-150, 0};
            }
        }
        ControlsPage::Row r;
        r.action = action;
        r.keys = Label(name + "Keys", t, "", 15, {170, 46}, {15, 0});
        r.padBadge = Icon(name + "PadBadge", t, "pill", {0.02f, 0.04f, 0.1f, 0.55f}, {130, 36}, {165, 0});
        r.pad = Title(name + "Pad", t, "", 15, {130, 46}, {165, 0}, glm::vec4(1));
        page->rows.push_back(r);
    }
    page->status =
        Label("controlsStatus", c, "PICK AN ACTION, THEN PRESS ITS NEW KEY OR BUTTON", 18, {900, 30}, {0, -228});
    page->status->color = kDim;
    Ref<ControlsPage> self(page);
    Styled(BoundButton("ResetBindings", c, "RESET DEFAULTS",
                       [self] {
                           if (self) self->ResetBindings();
                       },
                       {280, 58}, {-150, -280}),
           kOrange, "retry");
    Ref<GameObject> me = &panel;
    Styled(BoundButton("HideControlsPanel", c, "DONE",
                       [me] {
                           if (me) me->SetActive(false);
                       },
                       {220, 58}, {150, -280}),
           kGreen, "check");
    return panel;
}

}  // namespace vorn::ControlsObjects
