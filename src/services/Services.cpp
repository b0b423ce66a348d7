// Stand-ins for outside services (ad networks, remote configuration, analytics, daily rewards)
// live in the folders beside this file.
namespace vorn::services {
int linkAnchor = 0;
}
