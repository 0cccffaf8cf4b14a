#!/usr/bin/env python3
"""Writes the game's interface: the screen canvas placed in the Main scene (start menu, HUD,
pause, game-over, new-best and level-completed panels) as resources/Main/Canvas, the
floating money text resources/Main/FadeTextParent, the tuning object with the developer
settings panel resources/Main/GameSettings and the Demo scene's colour row resources/Demo/ColorRow.

Run it from anywhere:  python3 content/tools/generate_ui.py
Layout is in canvas units of a 1080 x 1920 portrait phone. Top and bottom elements hang from
the screen's edges and the cards sit in the centre; the canvas follows the screen's height, so
a landscape window keeps them all on screen. Every colour comes from the palette UI/Palette by index (the P table below names them).
"""
from scenefile import Writer, obj, take_args

OUT = Writer(__file__)
PALETTE = {"asset": "UI/Palette"}

# Palette entries, by name; the order is the palette file's.
# Text and its background keep a contrast of at least 4.5:1 (white on green, sky and red, ink on
# gold, card and track); text straight over the scene gets the outline colour around it.
COLORS = [
    ("white", "#FFFFFFFF"),
    ("ink", "#24404CFF"),       # dark text on cards and on gold
    ("green", "#1E7F45FF"),     # go: play, resume, next
    ("gold", "#FFC233FF"),      # coins, new best (never under white text)
    ("sky", "#1A73B0FF"),       # level bar, info
    ("shadow", "#0B2A3A59"),    # text and card shadows
    ("dim", "#0B2A3A99"),       # behind the cards
    ("card", "#FFFFFFF7"),
    ("red", "#C93B35FF"),       # game over, pause, full
    ("track", "#D5E4EAFF"),     # empty bar, field background
    ("coinEdge", "#8A5300FF"),  # the coin's rim and mark, the crown
    ("clear", "#FFFFFF00"),     # full-screen hit areas
    ("outline", "#0B2A3AE6"),   # around text over the scene: dark on sand and on grass
    ("ring", "#FFFFFF59"),      # the joystick's ring over the scene
]
P = {name: i for i, (name, _) in enumerate(COLORS)}


# --- building blocks -----------------------------------------------------------------------

def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), size=(100, 100), pos=(0, 0)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax or amin),
                                                "pivot": list(pivot), "sizeDelta": list(size),
                                                "anchoredPosition": list(pos)}}


def stretch(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def skin(kind, color, **extra):
    f = {"skinData": PALETTE, "type": kind, "colorIdx": P[color]}
    f.update(extra)
    return {"type": "FlexibleUIType", "fields": f}


def node(name, comps, children=None, active=True):
    return obj(name, comps=comps, children=children, active=None if active else False)


def image(name, r, color, sprite="UI/Rounded", children=None, raycast=False, shadow=None, active=True, **fields):
    f = {"sprite": {"asset": sprite} if sprite else None, "raycastTarget": raycast}
    f.update(fields)
    comps = [r, {"type": "Image", "fields": f}, skin("Image", color)]
    if shadow:
        comps += [{"type": "Shadow", "fields": {"effectDistance": list(shadow)}}, skin("Shadow", "shadow")]
    return node(name, comps, children, active)


def text(name, r, value, size, color="white", align="MiddleCenter", shadow=None, bold=True, extra=(), active=True,
         outline=False):
    """outline: the text stands over the scene, so a dark ring keeps it readable on sand and grass."""
    comps = [r, {"type": "Text", "fields": {"text": value, "fontSize": size, "bold": bold, "alignment": align,
                                            "wrap": False}},
             skin("Text", color)]
    if outline:
        comps += [{"type": "Shadow", "fields": {"effectDistance": list(shadow or (0, -4)),
                                                "outlineWidth": max(3, size // 16)}}, skin("Shadow", "outline")]
    elif shadow:
        comps += [{"type": "Shadow", "fields": {"effectDistance": list(shadow)}}, skin("Shadow", "shadow")]
    comps += list(extra)
    return node(name, comps, active=active)


def formatted(name, r, fmt, value, size, color="white", **kw):
    """A label written through FormatTxt (its template and first value)."""
    return text(name, r, fmt.replace("(data)", value), size, color,
                extra=[{"type": "FormatTxt", "fields": {"txt": {"ref": "@"}, "format": fmt}}], **kw)


def button(name, r, kind, label, color, size=72, sprite="UI/Pill"):
    """A pill button: the Button and its UIButton on the pill, a label over it."""
    comps = [r, {"type": "Image", "fields": {"sprite": {"asset": sprite}}}, skin("Image", color),
             {"type": "Shadow", "fields": {"effectDistance": [0, -12]}}, skin("Shadow", "shadow"),
             {"type": "Button", "fields": {"colors": {"highlightedColor": "#F2F7FAFF", "pressedColor": "#C9D6DCFF"}}},
             {"type": "UIButton", "fields": {"type": kind}}]
    return node(name, comps, [text("Label", stretch(), label, size, "white", shadow=(0, -4))])


def card(name, title, title_color, rows, buttons, active=True, height=900):
    """A centred end-of-play card over a dimmed screen."""
    return node(name, [stretch()], [
        image("Dim", stretch(), "dim", sprite=None, raycast=True),
        image("Card", rect(size=(820, height)), "card", sprite="UI/Panel", shadow=(0, -16), children=[
            image("Ribbon", rect((0.5, 1), pivot=(0.5, 0.5), size=(680, 170), pos=(0, 0)), title_color,
                  sprite="UI/Pill", shadow=(0, -10), children=[
                      text("Title", stretch(), title, 86, "ink" if title_color == "gold" else "white",
                           shadow=(0, -5))]),
        ] + rows + buttons)], active=active)


def path(*names):
    return {"ref": "/".join(("Canvas",) + names)}


# --- leaderboards and name labels -----------------------------------------------------------

def hex_of(color):
    return dict(COLORS)[color]


def board_rows(count, width, height, gap, name_size, name_color, with_shadow):
    """The rows of a LeaderBoard: each a pill image (coloured by the board, so no skin on it)
    with its name label as child 0, stacked down from the board's top edge."""
    rows = []
    for i in range(count):
        name_comps = [rect((0, 0), (1, 1), size=(-48, 0)),
                      {"type": "Text", "fields": {"text": "", "fontSize": name_size, "bold": True,
                                                  "alignment": "MiddleLeft", "wrap": False,
                                                  "color": hex_of(name_color)}}]
        if with_shadow:
            name_comps.append({"type": "Shadow", "fields": {"effectDistance": [0, -3], "effectColor": hex_of("shadow")}})
        rows.append(node(f"Row{i + 1}", [rect((0.5, 1), pivot=(0.5, 1), size=(width, height), pos=(0, -i * (height + gap))),
                                        {"type": "Image", "fields": {"sprite": {"asset": "UI/Pill"}, "raycastTarget": False}}],
                         [node("Name", name_comps)]))
    return rows


def board(name, r, is_hud, count, width, height, gap, name_size, name_color, name_format, with_shadow):
    return node(name, [r, {"type": "LeaderBoard", "fields": {"isHud": is_hud, "nameChild": "0",
                                                            "nameFormat": name_format}}],
                board_rows(count, width, height, gap, name_size, name_color, with_shadow))


def hud_board():
    """The live board in the bottom-left corner, over the sea and clear of the shop's panel: the
    top three and, below them, the player's own place."""
    rows, h, gap = 4, 62, 8
    return board("LeaderBoard", rect((0, 0), pivot=(0, 0), size=(380, rows * (h + gap) - gap), pos=(40, 60)),
                 True, rows, 380, h, gap, 40, "white", "(place).  (name)", True)


def end_board(height_rows=5):
    """An end card's board: everyone, without places; it shrinks to the rows it uses."""
    h, gap = 64, 8
    return board("LeaderBoard", rect((0.5, 0.5), pivot=(0.5, 1), size=(640, height_rows * (h + gap) - gap), pos=(0, 190)),
                 False, height_rows, 640, h, gap, 44, "ink", "(name)", False)


def label_canvas(name, pos, size, value, font_size, color):
    """A world-space label that turns with the camera: 100 canvas units to the metre."""
    return {"name": name, "transform": {"position": list(pos), "scale": [0.01, 0.01, 0.01]},
            "components": [rect(size=size), {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
                           {"type": "Text", "fields": {"text": value, "fontSize": font_size, "bold": True,
                                                       "alignment": "MiddleCenter", "wrap": False,
                                                       "color": hex_of(color)}},
                           {"type": "Shadow", "fields": {"effectDistance": [0, -5], "effectColor": hex_of("outline"),
                                                         "outlineWidth": max(3, font_size // 16)}},
                           {"type": "CamRot"}]}


def follow_name():
    # Rides on the character's feet; the label sits above the head.
    return node("FollowName", [{"type": "Follow"}], [label_canvas("Label", (0, 2.45, 0), (600, 100), "", 64, "white")])


def add_score():
    return node("AddScore", [], [label_canvas("Label", (0, 2.9, 0), (300, 110), "+0", 80, "gold")])


# --- the screens ---------------------------------------------------------------------------

def menu():
    hand_points = [[-230, 0, 0], [0, 110, 0], [230, 0, 0], [0, -110, 0]]
    return node("Menu", [stretch()], [
        # The whole screen is the play button; the name field above it takes its own presses.
        node("PlayArea", [stretch(), {"type": "Image", "fields": {"sprite": None}}, skin("Image", "clear"),
                          {"type": "Button"}, {"type": "UIButton", "fields": {"type": "Play"}}]),
        text("Title", rect((0.5, 1), pivot=(0.5, 1), size=(1000, 200), pos=(0, -250)), "ISLAND", 190, "white",
             shadow=(0, -12), outline=True),
        text("Tagline", rect((0.5, 1), pivot=(0.5, 1), size=(1000, 80), pos=(0, -460)),
             "chop  \u2022  sell  \u2022  build  \u2022  sail", 52, "white", shadow=(0, -4), outline=True),
        image("NameCard", rect((0.5, 1), pivot=(0.5, 1), size=(760, 230), pos=(0, -600)), "card", sprite="UI/Panel", raycast=True,
              shadow=(0, -12), children=[
                  text("Caption", rect((0.5, 1), pivot=(0.5, 1), size=(680, 60), pos=(0, -22)), "YOUR NAME", 40,
                       "ink"),
                  node("PlayerName", [rect((0.5, 0), pivot=(0.5, 0), size=(680, 110), pos=(0, 26)),
                                      {"type": "Image", "fields": {"sprite": {"asset": "UI/Pill"}}},
                                      skin("Image", "track"),
                                      {"type": "InputField", "fields": {"placeholder": "Player", "characterLimit": 16,
                                                                        "fontSize": 58, "bold": True,
                                                                        "alignment": "MiddleCenter", "padding": 20,
                                                                        "textColor": "#24404CFF"}}]),
              ]),
        node("Tutorial", [rect((0.5, 0), pivot=(0.5, 0.5), size=(10, 10), pos=(0, 640)),
                          {"type": "TutorialHand", "fields": {"handTf": path("Menu", "Tutorial", "Hand"),
                                                              "points": hand_points, "smooth": 12,
                                                              "spacing": 6, "speed": 420}}], [
            image("Hand", rect(size=(120, 120)), "white", sprite="UI/Circle", shadow=(0, -10), children=[
                image("Tip", rect(size=(62, 62)), "sky", sprite="UI/Circle")]),
        ]),
        text("TapToPlay", rect((0.5, 0), pivot=(0.5, 0), size=(1000, 120), pos=(0, 330)), "TAP TO PLAY", 96, "white",
             shadow=(0, -8), outline=True, extra=[{"type": "BlinkText", "fields": {"duration": 0.8}}]),
        text("Hint", rect((0.5, 0), pivot=(0.5, 0), size=(1000, 60), pos=(0, 250)), "drag anywhere to walk", 44,
             "white", shadow=(0, -3), outline=True),
        settings_button(rect((0, 0), pivot=(0, 0), size=(300, 110), pos=(40, 60))),
    ])


def hud():
    top = (0, 1)
    coin_icon = image("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(92, 92), pos=(14, 0)), "coinEdge",
                      sprite="UI/Circle", children=[
                          image("Face", rect(size=(68, 68)), "gold", sprite="UI/Circle", children=[
                              text("Mark", stretch(), "$", 50, "coinEdge")])])
    return node("HUD", [stretch()], [
        image("Coins", rect(top, pivot=(0, 1), size=(330, 120), pos=(40, -60)), "card", sprite="UI/Pill",
              shadow=(0, -8), children=[
                  coin_icon,
                  formatted("Value", rect((0, 0.5), (1, 0.5), pivot=(0, 0.5), size=(-130, 100), pos=(120, 0)),
                            "(data)", "0", 68, "ink", align="MiddleLeft")]),
        image("Timer", rect((1, 1), pivot=(1, 1), size=(250, 120), pos=(-190, -60)), "card", sprite="UI/Pill",
              shadow=(0, -8), children=[
                  text("Value", stretch(), "02:00", 64, "ink", extra=[
                      {"type": "HudTime", "fields": {"txt": {"ref": "@"}}}])]),
        node("PauseButton", [rect((1, 1), pivot=(1, 1), size=(120, 120), pos=(-40, -60)),
                             {"type": "Image", "fields": {"sprite": {"asset": "UI/Circle"}}}, skin("Image", "red"),
                             {"type": "Shadow", "fields": {"effectDistance": [0, -8]}}, skin("Shadow", "shadow"),
                             {"type": "Button", "fields": {"colors": {"pressedColor": "#C9D6DCFF"}}},
                             {"type": "UIButton", "fields": {"type": "Pause"}}], [
            image("BarL", rect(size=(20, 56), pos=(-17, 0)), "white"),
            image("BarR", rect(size=(20, 56), pos=(17, 0)), "white"),
        ]),
        node("LevelBar", [rect((0.5, 1), pivot=(0.5, 1), size=(640, 150), pos=(0, -215)),
                          {"type": "LevelBar", "fields": {
                              "bgImg": path("HUD", "LevelBar", "Track"),
                              "scrImg": path("HUD", "LevelBar", "Track", "Fill"),
                              "nxtLvlImg": path("HUD", "LevelBar", "Next"),
                              "curLvlTxt": path("HUD", "LevelBar", "Current", "Number"),
                              "nxtLvlTxt": path("HUD", "LevelBar", "Next", "Number"),
                              "lvlTxt": path("HUD", "LevelBar", "Caption"),
                              "format": "LEVEL (data)"}}], [
            text("Caption", rect((0.5, 1), pivot=(0.5, 1), size=(640, 64)), "LEVEL 1", 52, "white", shadow=(0, -4),
                 outline=True),
            image("Track", rect((0.5, 0), pivot=(0.5, 0.5), size=(440, 40), pos=(0, 40)), "track", sprite="UI/Pill",
                  shadow=(0, -6), children=[
                      image("Fill", stretch(6), "sky", sprite="UI/Pill", type="Filled", fillMethod="Horizontal",
                            fillAmount=0)]),
            image("Current", rect((0, 0), pivot=(0.5, 0.5), size=(92, 92), pos=(50, 40)), "sky", sprite="UI/Circle",
                  shadow=(0, -6), children=[text("Number", stretch(), "1", 48, "white")]),
            image("Next", rect((1, 0), pivot=(0.5, 0.5), size=(92, 92), pos=(-50, 40)), "track", sprite="UI/Circle",
                  shadow=(0, -6), children=[text("Number", stretch(), "2", 48, "ink")]),
        ]),
        hud_board(),
        text("InventoryFull", rect((0.5, 0.5), pivot=(0.5, 0.5), size=(1000, 120), pos=(0, 330)), "BAG FULL!", 100,
             "white", shadow=(0, -8), outline=True, active=False),
        joystick(),
        coin_flight(),
        goal_hint(),
    ])


def goal_hint():
    """The first levels' guide: a line under the level bar and an arrow that GoalHint turns and places."""
    return node("GoalHint", [stretch(), {"type": "GoalHint", "fields": {
        "line": {"ref": "Canvas/HUD/GoalHint/Line", "component": "Text"},
        "arrow": {"ref": "Canvas/HUD/GoalHint/Arrow", "component": "RectTransform"}}}], [
        text("Line", rect((0.5, 1), pivot=(0.5, 1), size=(1000, 80), pos=(0, -380)), "", 50, "white",
             shadow=(0, -4), outline=True),
        text("Arrow", rect(size=(110, 110)), "\u25B2", 96, "gold", shadow=(0, -6), outline=True, active=False),
    ])


def coin_flight():
    """Coins that fly from a sale into the coin counter; the inactive Coin is CoinFlight's template."""
    return node("CoinFlight", [stretch(), {"type": "CoinFlight", "fields": {
        "coin": {"ref": "Canvas/HUD/CoinFlight/Coin"},
        "target": {"ref": "Canvas/HUD/Coins/Icon", "component": "RectTransform"}}}], [
        image("Coin", rect(size=(72, 72)), "coinEdge", sprite="UI/Circle", shadow=(0, -5), active=False, children=[
            image("Face", rect(size=(52, 52)), "gold", sprite="UI/Circle")]),
    ])


def joystick():
    """The floating joystick: JoystickView places and sizes the ring and the knob while a drag goes on."""
    return node("Joystick", [stretch(), {"type": "JoystickView", "fields": {
        "ring": {"ref": "Canvas/HUD/Joystick/Ring", "component": "RectTransform"},
        "knob": {"ref": "Canvas/HUD/Joystick/Knob", "component": "RectTransform"}}}], [
        image("Ring", rect(size=(200, 200)), "ring", sprite="UI/Circle", active=False, children=[
            image("Rim", stretch(14), "clear", sprite="UI/Circle")]),
        image("Knob", rect(size=(120, 120)), "white", sprite="UI/Circle", shadow=(0, -6), active=False, children=[
            image("Dot", rect(size=(60, 60)), "sky", sprite="UI/Circle")]),
    ])


def pause():
    return resume_anywhere(card("Pause", "PAUSED", "red", [
        text("Hint", rect(size=(800, 200), pos=(0, 200)), "Tap anywhere\nto carry on", 64, "ink"),
        sound_switch(rect(size=(420, 110), pos=(0, 40)), "sky"),
    ], [button("Resume", rect((0.5, 0), pivot=(0.5, 0), size=(560, 160), pos=(0, 240)), "Resume", "RESUME", "green"),
        settings_button(rect((0.5, 0), pivot=(0.5, 0), size=(360, 110), pos=(0, 90)))],
        height=960))


def sound_switch(r, color):
    """The sound switch: a pill whose label says whether music and effects are on."""
    comps = [r, {"type": "Image", "fields": {"sprite": {"asset": "UI/Pill"}}}, skin("Image", color),
             {"type": "Shadow", "fields": {"effectDistance": [0, -8]}}, skin("Shadow", "shadow"),
             {"type": "Button", "fields": {"colors": {"pressedColor": "#C9D6DCFF"}}},
             {"type": "SoundSwitch", "fields": {"label": "@label"}}]
    return node("Sound", comps, [text("Label", stretch(), "SOUND ON", 52, "white", shadow=(0, -4))])


def resume_anywhere(pause_card):
    """The dimmed screen behind the pause card resumes like RESUME, so that the card's own
    buttons (the sound switch) can take a press without ending the pause."""
    dim = pause_card["children"][0]
    dim["components"] += [{"type": "Button"}, {"type": "UIButton", "fields": {"type": "Resume"}}]
    return pause_card


def with_sound_switch(menu_node):
    """The start screen's sound switch, at the top right over the full-screen play button."""
    menu_node["children"].insert(1, sound_switch(rect((1, 1), pivot=(1, 1), size=(360, 110), pos=(-40, -60)),
                                                 "sky"))
    return menu_node


def game_over(name, title, color):
    base = ("Canvas", name, "Card")
    return node(name, [stretch(), {"type": "GameOver", "fields": {
        "score": {"ref": "/".join(base + ("Score",))}, "best": {"ref": "/".join(base + ("Best",))},
        "leaderBoard": {"ref": "/".join(base + ("LeaderBoard",))}}}],
        card(name, title, color, [
            formatted("Score", rect(size=(800, 110), pos=(0, 370)), "SCORE (data)", "0", 76, "ink"),
            formatted("Best", rect(size=(800, 90), pos=(0, 265)), "BEST (data)", "0", 56, "sky"),
            end_board(),
        ], [button("Replay", rect((0.5, 0), pivot=(0.5, 0), size=(560, 160), pos=(0, 110)), "Replay", "TRY AGAIN",
                   "green")], height=1180)["children"])


def new_best():
    base = ("Canvas", "NewBest", "Card")
    return node("NewBest", [stretch(), {"type": "NewBest", "fields": {"score": {"ref": "/".join(base + ("Score",))}}}],
                card("NewBest", "NEW BEST!", "gold", [
                    text("Crown", rect(size=(800, 110), pos=(0, 190)), "\u2605 \u2605 \u2605", 96, "coinEdge"),
                    formatted("Score", rect(size=(800, 110), pos=(0, 50)), "SCORE (data)", "0", 76, "ink"),
                ], [button("Replay", rect((0.5, 0), pivot=(0.5, 0), size=(560, 160), pos=(0, 110)), "Replay",
                           "PLAY AGAIN", "green")], height=760)["children"])


def level_completed():
    base = ("Canvas", "LevelCompleted", "Card")
    return node("LevelCompleted", [stretch(), {"type": "LevelCompleted", "fields": {
        "level": {"ref": "/".join(base + ("Level",))}, "time": 4,
        "leaderBoard": {"ref": "/".join(base + ("LeaderBoard",))}}}],
        card("LevelCompleted", "WELL DONE!", "green", [
            formatted("Level", rect(size=(800, 120), pos=(0, 420)), "LEVEL (data)", "1", 92, "ink"),
            text("Done", rect(size=(800, 90), pos=(0, 315)), "COMPLETED", 64, "sky"),
            text("Sail", rect(size=(800, 70), pos=(0, 240)), "your ship sets sail\u2026", 44, "ink", bold=False),
            end_board(),
        ], [button("Next", rect((0.5, 0), pivot=(0.5, 0), size=(560, 160), pos=(0, 110)), "Next", "NEXT LEVEL",
                   "green")], height=1240)["children"])


# --- the developer settings panel ------------------------------------------------------------

# The saved keys the panel lists, each with the game controller's variable of the same name,
# and the widget that edits it. (IsWin, Best, LevelIdx and GameProgress have no such variable.)
SETTINGS_ROWS = [
    ("Coin", "COINS", "InputField"),
    ("Diamond", "DIAMONDS", "InputField"),
    ("Level", "LEVEL", "InputField"),
    ("Score", "SCORE", "InputField"),
    ("PlayerName", "PLAYER NAME", "InputField"),
    ("IsVibration", "VIBRATION", "Toggle"),
    ("AxeLevel", "AXE LEVEL", "InputField"),
    ("PlayerCap", "CAPACITY LEVEL", "InputField"),
    ("PlayerSpeedLvl", "SPEED LEVEL", "InputField"),
    ("PlayerSkinIdx", "SKIN", "InputField"),
    ("MachineLevel", "MACHINE LEVEL", "InputField"),
    ("MachineSpeed", "MACHINE SPEED", "InputField"),
    ("MachineCap", "MACHINE CAPACITY", "InputField"),
    ("FloorIdx", "FLOOR", "InputField"),
    ("AssetType", "ASSET TYPE", "InputField"),
]
ROW_HEIGHT = 76


def settings_button(r):
    """The small pill that opens the developer settings panel."""
    return button("Settings", r, "Settings", "SETTINGS", "sky", size=46)


def settings_widget(kind):
    """The widget object of a row; its name tells the panel which kind it is."""
    r = rect((1, 0.5), pivot=(1, 0.5), size=(400, 64), pos=(-10, 0))
    if kind == "InputField":
        return node("InputField", [r, {"type": "Image", "fields": {"sprite": {"asset": "UI/Pill"}}}, skin("Image", "track"),
                                   {"type": "InputField", "fields": {"fontSize": 38, "bold": True, "padding": 12,
                                                                     "textColor": COLORS[P["ink"]][1]}}])
    if kind == "Toggle":
        r = rect((1, 0.5), pivot=(1, 0.5), size=(64, 64), pos=(-10, 0))
        return node("Toggle", [r, {"type": "Image", "fields": {"sprite": {"asset": "UI/Rounded"}}}, skin("Image", "track"),
                               {"type": "Toggle", "fields": {"graphic": {"ref": "@Check"}}}],
                    [image("Check", stretch(12), "green", raycast=False)])
    raise ValueError(kind)


def settings_row(i, key, label, kind):
    return node(key, [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-80, ROW_HEIGHT), pos=(0, -i * ROW_HEIGHT))], [
        text("Label", rect((0, 0.5), pivot=(0, 0.5), size=(420, 68), pos=(10, 0)), label, 38, "ink",
             align="MiddleLeft"),
        settings_widget(kind)])


def settings_panel():
    """The developer settings panel, under GameSettings: its own canvas above the screens."""
    rows = [settings_row(i, k, label, kind) for i, (k, label, kind) in enumerate(SETTINGS_ROWS)]
    height = 330 + len(rows) * ROW_HEIGHT + 200
    buttons = node("Buttons", [rect((0.5, 0), pivot=(0.5, 0), size=(900, 130), pos=(0, 70))], [
        button("Clear", rect((0, 0.5), pivot=(0, 0.5), size=(270, 130)), "Clear", "CLEAR", "red", size=52),
        button("Save", rect((0.5, 0.5), size=(270, 130)), "Save", "SAVE", "green", size=52),
        button("Done", rect((1, 0.5), pivot=(1, 0.5), size=(270, 130)), "Done", "DONE", "sky", size=52),
    ])
    return node("PanelSettings", [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "uiScaleMode": "ScaleWithScreenSize",
                                      "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1,
                                      "sortingOrder": 10}},
    ], [
        image("Dim", stretch(), "dim", sprite=None, raycast=True),
        image("Card", rect(size=(980, height)), "card", sprite="UI/Panel", raycast=True, shadow=(0, -16), children=[
            image("Ribbon", rect((0.5, 1), size=(680, 150)), "sky", sprite="UI/Pill", shadow=(0, -10), children=[
                text("Title", stretch(), "SETTINGS", 76, "white", shadow=(0, -5))]),
            text("Note", rect((0.5, 1), pivot=(0.5, 1), size=(900, 60), pos=(0, -100)),
                 "saved values, as the game read them at its start", 34, "ink", bold=False),
            node("Rows", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, len(rows) * ROW_HEIGHT), pos=(0, -180))], rows),
            buttons,
        ]),
    ], active=False)


def game_settings():
    """The tuning object of the Main scene with its developer panel as first child; the rows the
    panel lists are set here, the tuning values in the scene."""
    datas = [{"key": k, "go": {"ref": f"GameSettings/PanelSettings/Card/Rows/{k}/{kind}"}}
             for k, _, kind in SETTINGS_ROWS]
    return node("GameSettings", [{"type": "GameSettings", "fields": {"datas": datas}}], [settings_panel()])


def color_picker(r):
    """The colour widget: saturation-value square, hue strip, alpha strip, knobs and the result.
    The areas' pivots sit at their bottom-left corners; the widget paints their textures."""
    def area(name, pos, size, knob_anchor, knob_size):
        return node(name, [rect((0, 0), pivot=(0, 0), size=size, pos=pos),
                           {"type": "Image", "fields": {"sprite": None, "raycastTarget": True}}, skin("Image", "white")], [
            image("Knob", rect(knob_anchor, size=knob_size), "white", sprite="UI/Circle", shadow=(0, -4),
                  children=[image("Ring", stretch(6), "ink", sprite="UI/Circle")])])
    return node("ColorPicker", [r, {"type": "ColorPicker"}], [
        area("SaturationValue", (0, 90), (360, 360), (0, 0), (40, 40)),
        area("Hue", (390, 90), (60, 360), (0.5, 0), (72, 24)),
        area("Alpha", (0, 0), (360, 60), (0, 0.5), (24, 72)),
        image("Result", rect((0, 0), pivot=(0, 0), size=(60, 60), pos=(390, 0)), "track", sprite="UI/Rounded",
              children=[image("Result", stretch(6), "white", sprite="UI/Rounded")]),
    ])


def demo_color_row():
    """A colour row for the Demo scene: no saved key holds a colour, so it stands alone."""
    return image("ColorRow", rect((1, 0.5), pivot=(1, 0.5), size=(520, 600), pos=(-48, 40)), "card", sprite="UI/Panel",
                 shadow=(0, -10), children=[
                     text("Title", rect((0.5, 1), pivot=(0.5, 1), size=(480, 60), pos=(0, -20)), "COLOUR", 40, "ink"),
                     color_picker(rect((0.5, 0), pivot=(0.5, 0), size=(450, 450), pos=(0, 40)))])


def canvas():
    return node("Canvas", [
        {"type": "RectTransform"},
        # Following the height: the portrait layout's 1920 units are always on screen, so a
        # landscape window shows it whole with room at the sides, and a taller phone keeps at
        # least 880 units of width, which the widest card (820) fits.
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "uiScaleMode": "ScaleWithScreenSize",
                                      "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}},
        {"type": "CanvasController", "fields": {
            "menu": path("Menu"), "hud": path("HUD"), "pause": path("Pause"),
            "gameOverComplete": path("TimeUp"), "gameOverUnCompleted": path("GameOver"),
            "newBest": path("NewBest"), "levelCompleted": path("LevelCompleted"),
            "hudTime": path("HUD", "Timer", "Value"), "hudCoin": path("HUD", "Coins", "Value"),
            "hudLevelBar": path("HUD", "LevelBar"), "hudLeaderBoard": path("HUD", "LeaderBoard")}},
        {"type": "UIController", "fields": {"InventoryFullText": path("HUD", "InventoryFull")}},
        {"type": "PauseControl"},
    ], [with_sound_switch(menu()), hud(), pause(), game_over("TimeUp", "TIME'S UP!", "sky"), game_over("GameOver", "GAME OVER", "red"),
        new_best(), level_completed()])


def fade_text():
    # World space, tilted like the camera so it faces the player; 100 canvas units = 1 m.
    return node("FadeTextParent", [{"type": "FadeText", "fields": {"lifeTime": 1.2, "destroyDelay": 1}}], [
        {"name": "Canvas", "transform": {"position": [0, 2.2, 0], "rotation": [48, 0, 0], "scale": [0.01, 0.01, 0.01]},
         "components": [rect(size=(420, 140)), {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}],
         "children": [text("Amount", stretch(), "+$0", 110, "gold", shadow=(0, -8), outline=True)]}])


def carried_count():
    # Over the character's head, tilted like the camera; CarriedCount moves it with the character.
    return node("CarriedCount", [{"type": "CarriedCount", "fields": {
        "label": {"ref": "CarriedCount/Canvas/Badge/Count", "component": "Text"},
        "badge": {"ref": "CarriedCount/Canvas/Badge", "component": "Image"},
        "countText": COLORS[P["ink"]][1], "countBadge": COLORS[P["card"]][1],
        "fullText": COLORS[P["white"]][1], "fullBadge": COLORS[P["red"]][1]}}], [
        {"name": "Canvas", "transform": {"position": [0, 3.1, 0], "rotation": [48, 0, 0], "scale": [0.01, 0.01, 0.01]},
         "components": [rect(size=(220, 96)), {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}],
         "children": [image("Badge", stretch(), "card", sprite="UI/Pill", shadow=(0, -6), children=[
             text("Count", stretch(), "0/10", 64, "ink")])]}])


def resolve(n, path_here):
    """'@' references point at the object itself, '@Child' at a child of it."""
    here = path_here + [n["name"]]
    for c in n.get("components", []):
        for k, v in c.get("fields", {}).items():
            if isinstance(v, dict) and isinstance(v.get("ref"), str) and v["ref"].startswith("@"):
                c["fields"][k] = {"ref": "/".join(here + ([v["ref"][1:]] if len(v["ref"]) > 1 else []))}
            elif v == "@label":  # the sound switch's own label
                c["fields"][k] = {"ref": "/".join(here + ["Label"])}
    for ch in n.get("children", []):
        resolve(ch, here)


def write_name_labels():
    for name, n in (("FollowName", follow_name()), ("AddScore", add_score())):
        resolve(n, [])
        OUT.prefab("Main/" + name, n,
                   "the world-space name over a character" if name == "FollowName" else "a score pop-up over a character")


def main():
    OUT.document("UI/Palette", "FlexibleUIData", {"fields": {
        "colors": [c for _, c in COLORS], "fonts": ["DejaVuSans"], "isUpdate": True}},
        "the interface's palette: " + ", ".join(f"{i} {n}" for i, (n, _) in enumerate(COLORS)))
    c = canvas()
    resolve(c, [])
    OUT.prefab("Main/Canvas", c, "the screens: start menu, HUD, pause and the end-of-play cards")
    write_settings()
    f = fade_text()
    resolve(f, [])
    OUT.prefab("Main/FadeTextParent", f, "the floating money text, made where coins change hands")
    write_name_labels()
    write_carried_count()


def write_carried_count():
    c = carried_count()
    resolve(c, [])
    OUT.prefab("Main/CarriedCount", c, "the count of what the character carries, over its head")


def write_settings():
    g = game_settings()
    resolve(g, [])
    OUT.prefab("Main/GameSettings", g, "the tuning object with the developer settings panel as its first child")
    d = demo_color_row()
    resolve(d, [])
    OUT.prefab("Demo/ColorRow", d, "a stand-alone colour row of the developer panel, shown in the Demo scene")


if __name__ == "__main__":
    take_args(__doc__)
    main()
