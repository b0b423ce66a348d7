/*
 * Builds scene UI in layers of small makers. Rect creates the object with its RectTransform, Label
 * and Picture put a text or an image on one, and panels, buttons, icons and bars are made from
 * these and then given sprites and flags. Creation order matters, since what is made later lies
 * over what was made before. Styled finds a button's label by the name BoundButton gave it, so the
 * two must keep the same naming.
 */
#include "game/scenes/SceneUi.h"

#include <algorithm>

#include "game/presentation/UIAnimationsManager.h"

namespace vorn::SceneUi {

GameObject& Rect(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 position) {
    GameObject& o = GameObject::Create(name, parent);
    auto* rect = o.AddComponent<RectTransform>();
    // Only a size of exactly (0, 0) means stretch, and the position is then ignored. A size such
    // as (0, 40) is taken as given, with no width.
    if (size == glm::vec2(0, 0)) {
        rect->Stretch();
    } else {
        rect->sizeDelta = size;
        rect->anchoredPosition = position;
    }
    return o;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize, glm::vec2 size,
            glm::vec2 position) {
    auto* t = Rect(name, parent, size, position).AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAlignment::MiddleCenter;
    return t;
}

Image* Picture(const std::string& name, Transform* parent, glm::vec4 color, glm::vec2 size, glm::vec2 position) {
    auto* image = Rect(name, parent, size, position).AddComponent<Image>();
    image->color = color;
    return image;
}

Button* BoundButton(const std::string& name, Transform* parent, const std::string& label, std::function<void()> onClick,
                    glm::vec2 size, glm::vec2 position) {
    GameObject& o = Rect(name, parent, size, position);
    auto* face = o.AddComponent<Image>();
    face->color = kBlue;
    face->sprite = Shape("button");
    auto* button = o.AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    // The label's font follows the button's height within limits: 64 high gives 25.6, cut to 25;
    // 100 high would give 40 and is held to 30; 30 high would give 12 and is raised to 16.
    int px = static_cast<int>(std::clamp(size.y * 0.4f, 16.0f, 30.0f));
    Text* text = Label(name + "Label", &o.transform(), label, px, size);
    text->bold = true;
    return button;
}

// Makes a new Sprite at each call, so changing one image's sprite leaves the others alone. The
// prefix in the path marks a shape: "pill" becomes "shape:pill".
std::shared_ptr<Sprite> Shape(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->path = "shape:" + name;
    return s;
}

// Moves both anchors to one point and leaves anchoredPosition as it is, so the same offset now
// counts from there. An object without a RectTransform comes back unchanged.
GameObject& Anchor(GameObject& object, glm::vec2 anchor) {
    if (auto* r = object.GetComponent<RectTransform>()) r->anchorMin = r->anchorMax = anchor;
    return object;
}

GameObject& Panel(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 position) {
    GameObject& o = Rect(name, parent, size, position);
    auto* image = o.AddComponent<Image>();
    image->color = kPanelColor;
    // A stretched panel keeps a plain face, without the rounded shape.
    if (size != glm::vec2(0, 0)) image->sprite = Shape("panel");
    return o;
}

// Relies on Panel having added the Image, and replaces its sprite whatever the size.
GameObject& Dialog(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 position) {
    GameObject& o = Panel(name, parent, size, position);
    o.GetComponent<Image>()->sprite = Shape("modal");
    return o;
}

Image* Backdrop(const std::string& name, Transform* parent, glm::vec4 color) {
    Image* image = Picture(name, parent, color);
    image->sprite = Shape("gradient");
    // Decoration must not take pointer hits meant for controls.
    image->raycastTarget = false;
    return image;
}

Text* Title(const std::string& name, Transform* parent, const std::string& text, int fontSize, glm::vec2 size,
            glm::vec2 position, glm::vec4 color) {
    Text* t = Label(name, parent, text, fontSize, size, position);
    t->bold = true;
    t->color = color;
    return t;
}

Image* Icon(const std::string& name, Transform* parent, const std::string& shape, glm::vec4 color, glm::vec2 size,
            glm::vec2 position) {
    Image* image = Picture(name, parent, color, size, position);
    image->sprite = Shape(shape);
    image->raycastTarget = false;
    return image;
}

// The track is made first so that the fill lies over it. They are siblings of equal size and
// position, not parent and child: moving or hiding the returned image leaves the track where it
// is.
Image* Bar(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 position, glm::vec4 color,
           const std::string& backName) {
    Image* back =
        Picture(backName.empty() ? name + "Back" : backName, parent, {0.03f, 0.05f, 0.1f, 0.85f}, size, position);
    back->sprite = Shape("pill");
    Image* bar = Picture(name, parent, color, size, position);
    bar->sprite = Shape("pill");
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0);
    return bar;
}

// Recolouring can be repeated, but call this once per button with an icon: a second call would add
// another icon and shift the label again. A null button is handed back as null.
Button* Styled(Button* button, glm::vec4 color, const std::string& icon) {
    if (!button) return button;
    if (auto* face = button->GetComponent<Image>()) face->color = color;
    if (icon.empty()) return button;
    auto* rect = button->GetComponent<RectTransform>();
    glm::vec2 size = rect ? rect->sizeDelta : glm::vec2(200, 60);
    // For a 240x64 button the side is 35.2 and the icon's centre lies at -120 + 17.6 + 17.92 =
    // -84.48, left of the middle.
    float side = std::min(size.y * 0.55f, 40.0f);
    Image* i = Icon(button->gameObject().name + "Icon", &button->transform(), icon, glm::vec4(1), {side, side},
                    {-size.x / 2 + side * 0.5f + size.y * 0.28f, 0});
    (void)i;  // after the label, so code that takes the label as the first child still finds it
    // The label moves over to make room.
    if (Transform* label = button->transform().Find(button->gameObject().name + "Label"))
        if (auto* lr = label->gameObject().GetComponent<RectTransform>()) {
            // The label moves by half of what it loses in width, so its right edge stays put: at
            // 240 wide with a 35.2 icon it moves 21.6 and shrinks by 43.2 to 196.8. The width
            // never goes below 10.
            lr->anchoredPosition.x += side * 0.5f + 4;
            lr->sizeDelta.x = std::max(10.0f, lr->sizeDelta.x - side - 8);
        }
    return button;
}

void PopIns(GameObject& panel, const std::vector<GameObject*>& items) {
    // Added while its holder is inactive, so its first enabling sees the items.
    GameObject& holder = GameObject::Create(panel.name + "PopIns", &panel.transform());
    holder.SetActive(false);
    auto* pop = holder.AddComponent<UIAnimationsManager>();
    for (GameObject* item : items)
        if (item) pop->scaleAbleItems.emplace_back(item);
    pop->ignoreTime = true;  // menus pop in whatever the time scale
    pop->scaleType = ScaleType::easeOutBack;
    pop->scaleTime = 0.45f;
    pop->nextScaleDelay = 0.12f;
    // Comes last, once the items and timings are set. As a child of the panel, the holder is shown
    // and hidden along with it.
    holder.SetActive(true);
}

Loading LoadingPanel(Transform* root, const std::string& barName) {
    GameObject& panel = Rect("loadingPanel", root);
    // Opaque and stretched over the root, so the scene behind does not show through while loading.
    panel.AddComponent<Image>()->color = {0.04f, 0.06f, 0.12f, 1};
    panel.SetActive(false);
    Transform* t = &panel.transform();
    Backdrop("loadingBackdrop", t, {0.1f, 0.16f, 0.3f, 1});
    Icon("loadingCar", t, "car", {1, 1, 1, 0.9f}, {220, 110}, {0, 90});
    Title("loadingText", t, "LOADING...", 44, {500, 80}, {0, -20});
    Image* bar = Bar(barName, t, {640, 28}, {0, -200});
    // Full until a load starts: a scene change that shows the panel at once (back) never fills it.
    bar->SetFillAmount(1);
    return {&panel, bar};
}

}  // namespace vorn::SceneUi
