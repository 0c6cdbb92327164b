#!/usr/bin/env python3
# Writes the level scene skeletons (course segment templates as step arrays, gates, volumes, player,
# controller, camera rig) into the given folder; tools/build-levels.sh then runs the authoring commands
# (MeshGeneration.Setup on every segment, CreateEnvironment.PlaceTemplates) to build the courses.
import json, math, sys
out_dir = sys.argv[1]

def hill(drop, rise, length, n=10):
    steps = [[0.0, 0.0]]
    prev = 0.0
    for i in range(1, n + 1):
        t = i / n
        if t < 0.45:
            h = -drop * 0.5 * (1 - math.cos(math.pi * t / 0.45))
        else:
            u = (t - 0.45) / 0.55
            h = -drop + rise * 0.5 * (1 - math.cos(math.pi * u))
        steps.append([round(length / n, 3), round(h - prev, 3)])
        prev = h
    return steps

def flat(length):
    return [[0.0, 0.0], [length / 2, 0.0], [length / 2, 0.0]]

def seg_template(level, name, steps):
    return {"name": name, "components": [
        {"type": "SplinePath", "generateTrack": True, "mode": "CatmullRom", "trackWidth": 14.0,
         "trackThickness": 3.0, "samplesPerSegment": 8},
        {"type": "MeshGeneration", "splinePath": f"{level}/Course/Templates/{name}", "vectors": steps},
        {"type": "MeshRenderer", "color": "#eef4ff"},
        {"type": "MeshCollider"}]}

LEVELS = [
    ("Level1", [hill(30, 20, 110), hill(36, 24, 130)], 4, ["+3", "x2", "", "-2", "", "+3", ""]),
    ("Level2", [hill(32, 20, 110), hill(40, 26, 140), hill(34, 22, 120)], 5, ["+3", "", "x2", "/2", "", "+3", "", "x2"]),
    ("Level3", [hill(36, 24, 120), hill(44, 30, 150)], 6, ["x2", "", "-2", "", "x2", "", "+3", "", "/2"]),
]

def course_points(segments, quantity):
    # what Setup and PlaceTemplates produce: each clone starts where the spline before it ends
    p = [0.0, 0.0]  # (z, y)
    pts = []
    for i in range(quantity):
        steps = segments[i % len(segments)]
        z, y = p
        local = []
        for f, h in steps:
            z += f; y += h
            local.append((z, y))
        pts.extend(local)
        p = [z, y]
    final_start = tuple(p)
    z, y = p
    for f, h in flat(160):
        z += f; y += h
        pts.append((z, y))
    return pts, final_start, (z, y)

for name, segments, quantity, labels in LEVELS:
    templates = [seg_template(name, f"Hill{i+1}", s) for i, s in enumerate(segments)]
    templates.append(seg_template(name, "Final", flat(160)))
    pts, final_start, end = course_points(segments, quantity)
    miny = min(y for _, y in pts)
    # gates on the track at every third point after the first hill's top
    gates = []
    candidates = [pt for pt in pts if 40 < pt[0] < final_start[0] - 20]
    step = max(1, len(candidates) // (len(labels) + 1))
    for k, label in enumerate(labels):
        z, y = candidates[min(len(candidates) - 1, (k + 1) * step)]
        g = {"template": "templates/gate.json", "name": f"Gate{k+1}", "position": [0, round(y, 3), round(z, 3)]}
        if label:
            g["components"] = [{"type": "MultiplierObject", "setup": True, "multiplierValue": label}]
        gates.append(g)
    length = end[0]
    objects = [{"name": name, "children": [
        {"name": "Course", "components": [{"type": "CreateEnvironment",
            "templates": [f"{name}/Course/Templates/Hill{i+1}" for i in range(len(segments))],
            "finalTemplate": f"{name}/Course/Templates/Final", "quantity": quantity}],
         "children": [{"name": "Templates", "children": templates}]},
        {"name": "Gates", "children": gates},
        {"template": "templates/volume_fail.json", "name": "FailVolume",
         "position": [0, round(miny - 80, 1), round(length / 2, 1)],
         "components": [{"type": "BoxCollider", "size": [600, 20, round(length + 600, 1)], "center": [0, 0, 0]},
                        {"type": "TriggerEvents", "tag": "Player",
                         "onTriggerEntered": [{"target": "$other", "component": "Player", "call": "Die"}]}]},
        {"template": "templates/volume_finish.json", "name": "FinishVolume",
         "position": [0, round(final_start[1], 3), round(final_start[0] + 20, 3)],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [40, 30, 2], "center": [0, 10, 0]}]},
        {"template": "templates/player.json", "name": "Player", "position": [0, 2.0, 0.0],
         "components": [{"type": "PlayerInputController", "multiplierTemplate": "templates/gate.json",
                         "dustParticle": f"{name}/Player/Dust", "perfectTrail": f"{name}/Player/Trail",
                         "perfectExplosion": f"{name}/Player/Explosion"}],
         "children": [
           {"name": "Dust", "position": [0, -0.8, 0], "components": [{"type": "ParticleEffect", "burst": 0, "rate": 30,
              "looping": True, "lifetime": 0.6, "speed": 3, "spread": 0.8, "gravity": 2, "size": 0.4,
              "color": "#ffffff", "endColor": [1, 1, 1, 0]}]},
           {"name": "Trail", "components": [{"type": "ParticleEffect", "burst": 0, "rate": 60, "looping": True,
              "lifetime": 0.8, "speed": 1, "spread": 1, "gravity": 0, "size": 0.5, "color": "#ffd23f"}]},
           {"name": "Explosion", "components": [{"type": "ParticleEffect", "burst": 40, "lifetime": 0.8,
              "speed": 10, "spread": 1, "gravity": 5, "size": 0.5, "color": "#ff7f1a"}]}]},
        {"name": "PlayerController", "components": [{"type": "PlayerController", "currentPlayer": f"{name}/Player"}]},
        {"template": "templates/camera_rig.json", "name": "CameraRig", "position": [0, 12, -22],
         "components": [{"type": "CameraFollow", "santa": f"{name}/Player", "deadFollow": f"{name}/Player"}]},
    ]}]
    with open(f"{out_dir}/{name.lower()}.json", "w") as f:
        json.dump({"objects": objects}, f, indent=2)
    print(name, "length", round(length), "min y", round(miny), "gates", len(gates))
