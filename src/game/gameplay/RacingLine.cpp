/*
 * Finds places on a driving line by point index: the one after, the nearest, or the one a distance
 * on. An empty line gives 0 from each.
 */
#include "game/gameplay/RacingLine.h"

#include <algorithm>
#include <limits>

namespace vorn {

int RacingLine::Next(int index) const {
    int n = static_cast<int>(points.size());
    if (n == 0) return 0;
    if (index + 1 < n) return index + 1;
    // An open line's last point follows itself, which is what ends the walk in Ahead.
    return closed ? 0 : n - 1;
}

int RacingLine::Nearest(const glm::vec3& position, int from, int window) const {
    int n = static_cast<int>(points.size());
    if (n == 0) return 0;
    int count = window > 0 ? std::min(window, n) : n;
    int best = std::clamp(from, 0, n - 1);
    float bestDistance = std::numeric_limits<float>::max();
    for (int k = 0; k < count; ++k) {
        int i = window > 0 ? from + k : k;
        // On a circuit of 10 points, from 8 with window 4 looks at 8, 9, 0 and 1; an open line
        // stops after 9.
        if (i >= n) {
            if (!closed) break;
            i -= n;
        }
        float d = glm::distance(points[static_cast<std::size_t>(i)].position, position);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int RacingLine::Ahead(int index, float distance) const {
    int n = static_cast<int>(points.size());
    if (n == 0) return 0;
    int i = std::clamp(index, 0, n - 1);
    float gone = 0;
    // Stops on the first point at or past the distance: points 4 apart and a distance of 10 give
    // the third one on.
    while (gone < distance) {
        int j = Next(i);
        if (j == i) break;
        gone +=
            glm::distance(points[static_cast<std::size_t>(i)].position, points[static_cast<std::size_t>(j)].position);
        i = j;
        if (i == index) break;
    }
    return i;
}

}  // namespace vorn
