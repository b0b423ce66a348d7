#!/usr/bin/env python3
"""tools/check_layers on small trees: one include each, across the layers or down them."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers")

# (the file, what it includes, whether the build may go on)
CASES = [
    ("engine/objects/World.cpp", "engine/physics/PhysicsWorld.h", False),  # the core reaching up
    ("engine/Engine.cpp", "engine/vehicle/VehicleSettings.h", False),
    ("engine/log/Log.cpp", "engine/Engine.h", False),  # base below the core
    ("engine/physics/Collider.cpp", "engine/ui/Text.h", False),  # siblings stand apart
    ("engine/ui/Text.cpp", "engine/physics/Rigidbody.h", False),
    ("engine/render/GraphicsSettings.cpp", "engine/render/Mesh.h", False),  # a core file in render/
    ("engine/physics/Rigidbody.cpp", "engine/physics/TrackBuilder.h", False),  # track stands above physics
    ("engine/audio/AudioSource.cpp", "engine/audio/MixerAudioBackend.h", False),
    ("engine/input/Input.cpp", "engine/input/GameControllers.h", False),
    ("services/ads/Ads.cpp", "engine/physics/PhysicsWorld.h", False),  # services know only the core
    ("game/core/Helper.cpp", "engine/window/Window.h", False),  # only the runners open a window
    ("game/core/Helper.cpp", "app/App.h", False),
    ("engine/newthing/Thing.cpp", "engine/log/Log.h", False),  # a folder in no layer
    ("engine/render/Render.cpp", "engine/physics/PhysicsWorld.h", True),
    ("engine/render/Render.cpp", "engine/ui/Material.h", True),
    ("engine/physics/TrackArt.cpp", "engine/render/Renderer.h", True),
    ("engine/audio/MixerAudioBackend.cpp", "engine/render/Camera.h", True),
    ("engine/window/WindowSystem.cpp", "engine/input/GameControllers.h", True),
    ("engine/vehicle/CarBuilder.cpp", "engine/audio/AudioSource.h", True),
    ("services/ads/Ads.cpp", "engine/routines/Routine.h", True),
    ("game/core/Helper.cpp", "engine/vehicle/VehicleController.h", True),
    ("game/core/Helper.cpp", "engine/navigation/NavMeshAgent.h", True),
    ("app/App.cpp", "engine/window/Window.h", True),
    ("engine/objects/World.cpp", "engine/log/Log.h", True),
]


def run(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_each_include(self):
        for path, include, allowed in CASES:
            with self.subTest(path=path, include=include), tempfile.TemporaryDirectory() as src:
                os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(src, path), "w") as f:
                    f.write(f'#include <vector>\n\n  #  include "{include}"\n')
                result = run(src)
                self.assertEqual(result.returncode == 0, allowed, result.stderr)
                if not allowed:
                    self.assertIn(path, result.stderr)

    def test_sources_name_the_layer_of_every_engine_file(self):
        with tempfile.TemporaryDirectory() as src:
            files = {"engine/objects/World.cpp": "core", "engine/render/GraphicsSettings.cpp": "core",
                     "engine/render/Render.cpp": "render", "engine/physics/TrackArt.cpp": "track",
                     "engine/input/GameControllers.cpp": "window", "engine/time/Time.cpp": "base"}
            for path in files:
                os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
                open(os.path.join(src, path), "w").close()
            result = run("--sources", src)
            self.assertEqual(result.returncode, 0, result.stderr)
            listed = {os.path.relpath(line.split(" ", 1)[1], src): line.split(" ", 1)[0]
                      for line in result.stdout.splitlines()}
            self.assertEqual(listed, files)


if __name__ == "__main__":
    unittest.main()
