#!/usr/bin/env python3
# Writes the level scene skeletons (course segment templates as step arrays, gates, volumes, player,
# controller, camera rig, finish area) into the given folder; tools/build-levels.sh then runs the
# authoring commands (MeshGeneration.Setup on every segment, CreateEnvironment.PlaceTemplates) to build
# the courses.
#
# A course is a row of segments, each one jump long: it begins at the lip of the segment before, with the
# landing slope the ball comes down on, runs through a valley where it rolls (and where the gates stand),
# and climbs to the lip of the next jump. A roller's lip is flat, so the ball floats a few seconds onto the
# next slope; a kicker's lip is steep, so the ball is thrown high enough for a boosted take-off, and the
# segment after it is a mound the ball clears before it lands on the mound's long back slope.
import json, math, sys
out_dir = sys.argv[1]

STEP = 5.0  # metres of z between two spline points
TRACK_FRICTION = 0.08  # times the ball's 1.0: the snow's grip, which keeps the speed from growing without end


def profile(start_angle, pieces):
    """Step array of a segment: the slope angle (degrees, up positive) moves linearly from the angle
    before to each piece's end angle over the piece's length of z."""
    steps = [[0.0, 0.0]]
    angle = start_angle
    for length, end in pieces:
        n = max(1, math.ceil(length / STEP))
        for i in range(n):
            mid = angle + (end - angle) * (i + 0.5) / n
            dz = length / n
            steps.append([round(dz, 3), round(dz * math.tan(math.radians(mid)), 3)])
        angle = end
    return steps


def roller(slope, drop_angle, valley, rise, rise_angle, lip_angle=8.0):
    """Landing slope, valley, climb to a flat lip. Returns the steps and the z of the valley's middle."""
    pieces = [(slope, -drop_angle), (30.0, 0.0), (valley, 0.0), (25.0, rise_angle), (rise, rise_angle),
              (20.0, lip_angle)]
    return profile(-drop_angle, pieces), slope + 30.0 + valley * 0.5


def kicker(slope, drop_angle, valley, lip_angle=55.0):
    """Landing slope, valley, then a ramp that bends up to a steep lip."""
    pieces = [(slope, -drop_angle), (30.0, 0.0), (valley, 0.0), (30.0, 30.0), (14.0, lip_angle)]
    return profile(-drop_angle, pieces), slope + 30.0 + valley * 0.5


def mound(back_slope, back_angle, valley, rise, rise_angle, lip_angle=8.0):
    """After a kicker: a dip, a mound the thrown ball clears, its long back slope where it lands, a valley
    and the climb to the next flat lip."""
    pieces = [(12.0, -20.0), (15.0, 0.0), (25.0, 30.0), (35.0, 30.0), (20.0, 0.0), (8.0, 0.0),
              (12.0, -back_angle), (back_slope, -back_angle), (30.0, 0.0), (valley, 0.0), (25.0, rise_angle),
              (rise, rise_angle), (20.0, lip_angle)]
    before_valley = sum(length for length, _ in pieces[:9])
    return profile(-40.0, pieces), before_valley + valley * 0.5


def cliff(shelf, rise, rise_angle, lip_angle=8.0):
    """A drop off a flat lip onto a long shelf, then the climb to the next lip. Only a fast ball comes down
    on the shelf flat enough; a slow one lands hard."""
    pieces = [(18.0, -65.0), (8.0, 0.0), (shelf, 0.0), (25.0, rise_angle), (rise, rise_angle), (20.0, lip_angle)]
    return profile(-65.0, pieces), 26.0 + shelf - 15.0


def outro(slope, drop_angle):
    """The last landing slope, easing into the flat finish."""
    return profile(-drop_angle, [(slope, -drop_angle), (40.0, 0.0)]), None


def flat(length):
    return [[0.0, 0.0], [length / 2, 0.0], [length / 2, 0.0]]


def seg_template(level, name, steps):
    return {"name": name, "components": [
        {"type": "SplinePath", "generateTrack": True, "mode": "CatmullRom", "trackWidth": 14.0,
         "trackThickness": 3.0, "samplesPerSegment": 4},
        {"type": "MeshGeneration", "splinePath": f"{level}/Course/Templates/{name}", "vectors": steps},
        {"type": "MeshRenderer", "color": "#eef4ff"},
        {"type": "MeshCollider", "friction": TRACK_FRICTION}]}


R = roller
LEVELS = [
    ("Level1", [R(140, 22, 20, 30, 18), kicker(140, 22, 20), mound(100, 28, 20, 40, 20), R(140, 22, 20, 30, 18),
                outro(100, 24)],
     ["+3", "x2", "+2", "-2", "+3"]),
    ("Level2", [R(140, 22, 20, 30, 18), kicker(140, 22, 20), mound(25, 28, 20, 40, 20), cliff(120, 30, 18),
                R(140, 22, 20, 30, 18), outro(100, 24)],
     ["+3", "", "x2", "/2", "+4", "x2"]),
    ("Level3", [R(140, 22, 20, 30, 18), R(140, 22, 20, 30, 20), kicker(140, 22, 20), mound(100, 28, 20, 40, 20),
                cliff(120, 30, 18), kicker(140, 22, 20), mound(100, 28, 20, 40, 20), outro(100, 24)],
     ["x2", "", "-2", "+3", "x2", "", "+3", "/2"]),
]
FINAL_LENGTH = 160.0


def chain(segments):
    """What Setup and PlaceTemplates produce: each clone starts where the spline before it ends. Returns
    the world points, each segment's start, and the start of the final segment."""
    z = y = 0.0
    points, starts = [], []
    for steps, _ in segments:
        starts.append((z, y))
        for dz, dy in steps:
            z += dz
            y += dy
            points.append((z, y))
    final_start = (z, y)
    for dz, dy in flat(FINAL_LENGTH):
        z += dz
        y += dy
        points.append((z, y))
    return points, starts, final_start


def height_at(points, z):
    for (z0, y0), (z1, y1) in zip(points, points[1:]):
        if z0 <= z <= z1 and z1 > z0:
            return y0 + (y1 - y0) * (z - z0) / (z1 - z0)
    return points[-1][1]


def finish_area(final_start):
    # The multiplier steps run along the course (the row's local x turned onto world z), just past the
    # finish volume, so the ball slides over them after the win.
    z, y = final_start
    return {"template": "templates/finish_line.json", "name": "FinishArea",
            "position": [0, round(y + 0.3, 3), round(z + 40.0, 3)], "rotation": [0, -90, 0], "scale": [3, 3, 3]}


for name, segments, labels in LEVELS:
    names = [f"Segment{i + 1}" for i in range(len(segments))]
    templates = [seg_template(name, n, steps) for n, (steps, _) in zip(names, segments)]
    templates.append(seg_template(name, "Final", flat(FINAL_LENGTH)))
    points, starts, final_start = chain(segments)
    miny = min(y for _, y in points)
    # gates stand in the valleys, where the ball rolls on the track
    valleys = [start[0] + v for (start, (_, v)) in zip(starts, segments) if v is not None]
    gates = []
    for k, label in enumerate(labels):
        z = valleys[k % len(valleys)] + (12.0 if k >= len(valleys) else 0.0)
        # an authored gate keeps its panel: "-" and "/" gates are built on the red one
        negative = bool(label) and label[0] in "-/"
        g = {"template": "templates/gate_negative.json" if negative else "templates/gate.json",
             "name": f"Gate{k+1}", "position": [0, round(height_at(points, z), 3), round(z, 3)]}
        if label:
            g["components"] = [{"type": "MultiplierObject", "setup": True, "multiplierValue": label}]
        gates.append(g)
    length = points[-1][0]
    objects = [{"name": name, "children": [
        {"name": "Course", "components": [{"type": "CreateEnvironment",
            "templates": [f"{name}/Course/Templates/{n}" for n in names],
            "finalTemplate": f"{name}/Course/Templates/Final", "quantity": len(names)}],
         "children": [{"name": "Templates", "active": False, "children": templates}]},
        {"name": "Gates", "children": gates},
        {"template": "templates/volume_fail.json", "name": "FailVolume",
         "position": [0, round(miny - 80, 1), round(length / 2, 1)],
         "components": [{"type": "BoxCollider", "size": [600, 20, round(length + 600, 1)], "center": [0, 0, 0]},
                        {"type": "TriggerEvents", "tag": "Player",
                         "onTriggerEntered": [{"target": "$other", "component": "Player", "call": "Die"}]}]},
        {"template": "templates/volume_finish.json", "name": "FinishVolume",
         "position": [0, round(final_start[1], 3), round(final_start[0] + 20, 3)],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [40, 80, 2], "center": [0, 35, 0]}]},
        finish_area(final_start),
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
