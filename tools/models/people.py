"""Low-poly people: the player, the workers and the battle's units.

Every person stands at its feet at the origin, faces +z and has the nodes the animation layer moves by
name: "Leg Left" and "Leg Right" swing from the hips when walking, "Arm Left" from its shoulder, and
"Arm Right" (the arm that holds the tool) swings for work and attacks. Each limb's node sits at its
joint, so turning the node turns the limb about the joint.
"""

import palette as P
from glb import Node
from mesh import Mesh, rotate_x, rotate_z

HIP = 0.82
SHOULDER_Y = 1.36
SHOULDER_X = 0.3
# The right hand, held forward: where a prefab's hand (and the tool in it) sits, from the shoulder.
HAND_FORWARD = (0.0, -0.36, 0.3)


def _leg(side, trousers, seated=False):
    """A leg from the hip; a seated one bends forward at the hip and down at the knee, and is named
    so that it does not stride."""
    m = Mesh()
    if seated:
        m.box(trousers, (0, 0, 0.2), (0.17, 0.2, 0.42))
        m.box(trousers, (0, -0.2, 0.38), (0.17, 0.42, 0.18))
        m.box(P.BOOT, (0, -0.42, 0.42), (0.19, 0.14, 0.27))
        return Node("Thigh " + side, (side == "Left" and -0.12 or 0.12, HIP, 0), mesh=m)
    m.box(trousers, (0, -0.36, 0), (0.17, 0.72, 0.2))
    m.box(P.BOOT, (0, -0.75, 0.03), (0.19, 0.14, 0.27))
    return Node("Leg " + side, (side == "Left" and -0.12 or 0.12, HIP, 0), mesh=m)


def _arm(side, sleeve, forward_degrees, skin):
    m = Mesh()
    turn = lambda p: rotate_x(p, -forward_degrees)  # noqa: E731
    m.box(sleeve, turn((0, -0.2, 0)), (0.14, 0.42, 0.15), rotate=turn)
    m.box(skin, turn((0, -0.47, 0)), (0.12, 0.12, 0.12), rotate=turn)
    x = SHOULDER_X if side == "Right" else -SHOULDER_X
    return Node("Arm " + side, (x, SHOULDER_Y, 0), mesh=m)


def _head(hat, skin):
    m = Mesh()
    m.box(skin, (0, 0.04, 0), (0.12, 0.08, 0.12))  # neck
    m.box(skin, (0, 0.2, 0), (0.32, 0.32, 0.3))
    for x in (-0.075, 0.075):
        m.box(P.EYE, (x, 0.22, 0.152), (0.05, 0.06, 0.01))
    m.box(skin, (0, 0.15, 0.17), (0.06, 0.07, 0.05), shade=0.94)  # nose
    if hat == "horns":
        m.box(P.EYE, (0, 0.09, 0.152), (0.16, 0.03, 0.01))  # a grim mouth
        for x, tilt in ((-0.17, 30), (0.17, -30)):
            m.prism(P.CLOTH_WHITE, (x, 0.3, 0), 0.05, 0.0, 0.24, 5, rotate=lambda p, t=tilt: rotate_z(p, t))
    elif hat != "helm" and hat != "hood":
        m.box(P.HAIR, (0, 0.37, -0.02), (0.34, 0.08, 0.34))
        m.box(P.HAIR, (0, 0.24, -0.15), (0.34, 0.24, 0.06))
    if hat == "straw":
        m.prism(P.STRAW, (0, 0.36, 0), 0.36, 0.3, 0.05, 10)
        m.prism(P.STRAW, (0, 0.41, 0), 0.2, 0.16, 0.12, 10)
    elif hat == "cap":
        m.box(P.TUNIC_BLUE, (0, 0.4, 0.0), (0.36, 0.08, 0.36))
        m.box(P.TUNIC_BLUE, (0, 0.37, 0.2), (0.3, 0.03, 0.12))
    elif hat == "helmet":
        m.prism(P.STEEL, (0, 0.3, 0), 0.2, 0.12, 0.16, 8)
        m.box(P.STEEL, (0, 0.3, 0), (0.38, 0.04, 0.38))
    elif hat == "helm":
        m.box(P.STEEL, (0, 0.21, 0), (0.36, 0.38, 0.34))
        m.box(P.EYE, (0, 0.23, 0.172), (0.24, 0.04, 0.01))
        m.box(P.CLOTH_RED, (0, 0.47, -0.02), (0.06, 0.16, 0.3))  # plume
    elif hat == "hood":
        m.box(P.TUNIC_BLACK, (0, 0.25, -0.03), (0.37, 0.4, 0.36), top_scale=0.7)
        m.box(P.SKIN, (0, 0.2, 0.153), (0.24, 0.2, 0.01), shade=0.9)
        for x in (-0.06, 0.06):
            m.box(P.EYE, (x, 0.23, 0.16), (0.045, 0.05, 0.01))
    return Node("Head", (0, SHOULDER_Y + 0.06, 0), mesh=m)


def _carrier():
    """The frame on the back that the pile sits on."""
    m = Mesh()
    for x in (-0.17, 0.17):
        m.box(P.WOOD, (x, 0.3, -0.22), (0.05, 0.7, 0.05))
    m.box(P.WOOD, (0, -0.03, -0.36), (0.46, 0.05, 0.3))  # the shelf under the pile
    m.box(P.WOOD_DARK, (0, 0.55, -0.2), (0.4, 0.05, 0.05))
    m.box(P.BELT, (0, 0.38, -0.16), (0.3, 0.3, 0.04))
    return Node("Pack", (0, HIP - 0.05, 0), mesh=m)


def person(name, tunic, hat=None, trousers=P.TROUSERS, carrier=False, right_arm_forward=40,
           armour=False, shield=None, skin=P.SKIN, seated=False, lift=0.0):
    """A person; `lift` raises it (a rider sits on its horse's back)."""
    root = Node(name)
    parent = root.add(Node("Seat", (0, lift, 0))) if lift else root
    body = Mesh()
    body.box(tunic, (0, 0.3, 0), (0.46, 0.62, 0.28), top_scale=1.06)
    body.box(P.BELT, (0, 0.06, 0), (0.48, 0.08, 0.3))
    body.box(P.GOLD_DARK, (0, 0.06, 0.152), (0.08, 0.06, 0.01))
    if armour:
        body.box(P.STEEL, (0, 0.36, 0), (0.5, 0.42, 0.32))
        for x in (-0.3, 0.3):
            body.box(P.STEEL, (x, 0.54, 0), (0.18, 0.08, 0.2))
    parent.add(Node("Body", (0, HIP, 0), mesh=body))
    parent.add(_head(hat, skin))
    parent.add(_leg("Left", trousers, seated))
    parent.add(_leg("Right", trousers, seated))
    left = parent.add(_arm("Left", tunic, 0, skin))
    if shield:
        s = Mesh()
        s.box(shield, (-0.1, -0.34, 0.06), (0.05, 0.44, 0.36))
        s.box(P.GOLD, (-0.13, -0.34, 0.06), (0.02, 0.1, 0.1))
        left.add(Node("Shield", (0, 0, 0), mesh=s))
    parent.add(_arm("Right", tunic, right_arm_forward, skin))
    if carrier:
        parent.add(_carrier())
    return root


def horse(coat, mane):
    """A horse standing on its hooves, head to +z, about 1.9 tall at the ears; its legs hang from the
    body so that the walk swings them in pairs."""
    root = Node("Horse")
    body = Mesh()
    body.box(coat, (0, 1.05, 0), (0.56, 0.5, 1.3))
    body.box(coat, (0, 1.42, 0.62), (0.3, 0.6, 0.3), rotate=lambda p: rotate_x(p, 30))
    body.box(coat, (0, 1.72, 0.9), (0.26, 0.26, 0.5))
    body.box(P.EYE, (0, 1.68, 1.155), (0.2, 0.08, 0.01))  # the nose
    for x in (-0.1, 0.1):
        body.box(P.EYE, (x * 1.35, 1.8, 0.95), (0.01, 0.05, 0.05))
        body.box(coat, (x, 1.9, 0.76), (0.06, 0.12, 0.05))  # ears
    body.box(mane, (0, 1.6, 0.52), (0.08, 0.5, 0.12), rotate=lambda p: rotate_x(p, 30))
    body.box(mane, (0, 1.0, -0.72), (0.1, 0.5, 0.1), rotate=lambda p: rotate_x(p, -25))  # tail
    body.box(P.CLOTH_RED, (0, 1.31, -0.05), (0.6, 0.05, 0.5))  # saddle cloth
    body.box(P.BELT, (0, 1.35, -0.05), (0.34, 0.08, 0.34))
    root.add(Node("Horse Body", mesh=body))
    for name, x, z in (("Leg Front Left", -0.18, 0.5), ("Leg Front Right", 0.18, 0.5),
                       ("Leg Back Left", -0.18, -0.5), ("Leg Back Right", 0.18, -0.5)):
        leg = Mesh()
        leg.box(coat, (0, -0.4, 0), (0.14, 0.8, 0.16))
        leg.box(P.EYE, (0, -0.81, 0.01), (0.16, 0.08, 0.18))
        root.add(Node(name, (x, 0.85, z), mesh=leg))
    return root


def all_people():
    return {
        "Player": person("Player", P.TUNIC_BLUE, hat="cap", carrier=True),
        "Worker": person("Worker", P.TUNIC_PURPLE, hat="straw", carrier=True, right_arm_forward=10),
        "Soldier": person("Soldier", P.TUNIC_BLUE, hat="helmet", shield=P.GOLD),
        "Knight": person("Knight", P.TUNIC_BLUE, hat="helm", armour=True, seated=True, lift=0.5),
        "Raider": person("Raider", P.TUNIC_RED, hat="horns", trousers=P.BOOT, skin=P.GOBLIN, shield=P.WOOD_DARK),
        "Rider": person("Rider", P.TUNIC_RED, hat="horns", trousers=P.BOOT, skin=P.GOBLIN, seated=True, lift=0.5),
        "HorseWhite": horse(P.COAT_WHITE, P.GOLD_DARK),
        "HorseBrown": horse(P.COAT_BROWN, P.TUNIC_BLACK),
    }
