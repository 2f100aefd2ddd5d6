#!/usr/bin/env python3
"""Writes the front-end scenes: assets/scenes/{Consent,Splash,Mainmenue,LevelSelection,CharacterSelection}.json.

The screens are laid out here once, with the helpers below, rather than by hand in five JSON files: every
button has the same look and press wiring, every panel reports itself to the screen analytics relay the
same way. Run it after changing a screen:  python3 tools/frontend_scenes.py
Every screen is a 1280x720 layout that scales with the window (matching width and height halfway), its
content kept inside a central 720x640 column so that it stays readable from a tall phone to a wide monitor.
"""
import os

from assetgen import SceneObjects, path, rect, write_scene

SCENES = path("assets", "scenes")

GOLD = "#F2C14E"
CREAM = "#FFF4D6"
INK = "#1B1A24"
DIM = "#B9B3A3"
RED = "#FF6B5E"
GREEN = "#7EE08A"


class Scene(SceneObjects):
    def write(self, file):
        # The analytics relay comes last: a scene unloads in object order, and the panels still report
        # their closing to it on the way out.
        self.sort(key=lambda o: o["id"] == "relay")
        write_scene(os.path.join(SCENES, file), self)


def image(sprite=None, color=None, raycast=True, **more):
    f = {}
    if sprite:
        f["sprite"] = sprite
    if color:
        f["color"] = color
    if not raycast:
        f["raycastTarget"] = False
    f.update(more)
    return {"type": "Image", "fields": f}


def text(s, size=28, color=CREAM, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": s, "fontSize": size, "color": color, "alignment": align,
                                       "raycastTarget": False}}


def call(target, component, operation, argument=None):
    c = {"target": {"ref": target}, "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def button(*calls, back=False, hud=False):
    """A button; `back` makes it the one Escape (a gamepad's Start) presses while its panel is on top, `hud` one of
    the play screen's own buttons, which leave the mouse to a camera that holds it for looking round."""
    fields = {"onClick": list(calls)}
    if back:
        fields["back"] = True
    if hud:
        fields["hud"] = True
    return {"type": "Button", "fields": fields}


def relay(op):
    return call("relay", "FireBaseListener", op)


def panel_events(opened, closed):
    """The panel tells the analytics relay when it opens and closes."""
    return {"type": "OnEvent", "fields": {"onEnable": [relay(opened)], "onDisable": [relay(closed)]}}


def canvas(s, id="canvas", order=0):
    return s.add(id, "Canvas", comps=[
        {"type": "Canvas", "fields": {"scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                                      "matchWidthOrHeight": 0.5, "sortingOrder": order}},
        rect(stretch=True)])


def label(s, id, parent, words, pos, size, font=28, color=CREAM, align="MiddleCenter", name=None, **kw):
    return s.add(id, name, parent=parent, comps=[rect(pos, size, **kw), text(words, font, color, align)])


def big_button(s, id, parent, words, pos, calls, size=(300, 84), sprite="ButtonGold", color=INK, font=32,
               active=True, name=None, back=False, hud=False):
    s.add(id, name, parent=parent, active=active,
          comps=[rect(pos, size), image(sprite), button(*calls, back=back, hud=hud)])
    label(s, id + "_label", parent=id, words=words, pos=(0, 0), size=size, font=font, color=color)
    return id


def icon_button(s, id, parent, sprite, pos, calls, size=(88, 88), anchor=(0.5, 0.5), name=None, active=True):
    return s.add(id, name, parent=parent, active=active,
                 comps=[rect(pos, size, anchor=anchor), image(sprite), button(*calls)])


def backdrop(s, parent, sprite):
    s.add("background", "Background", parent=parent, comps=[rect(stretch=True), image(sprite)])


def relay_object(s):
    s.add("relay", "FireBaseListener", comps=[{"type": "FireBaseListener"}])


def privacy_corner(s, parent):
    """Every screen after the first: the consent manager shows its privacy button, which opens the policy."""
    icon_button(s, "privacy_button", parent, "IconShield", (60, -60),
                [call("privacy_button", "ConsentAvailability", "PrivacyStatusChange"), relay("PrivacyBtnClick")],
                size=(72, 72), anchor=(0, 1), name="PrivacyButton", active=False)
    s[-1]["components"].append({"type": "ConsentAvailability", "fields": {"PrivacyPolicyURL": "PrivacyPolicy"}})
    s.add("consent", "UserConsentManager", comps=[{"type": "UserConsentManager", "fields": {
        "PrivacyButton": {"ref": "privacy_button"}, "Background": None}}])


def pause_notice(s):
    s.add("app_paused", "AppPaused", comps=[{"type": "AppPaused"}])


def loading_bar(s, id, parent, pos, width=420, fill_component=None):
    """A framed bar; its fill grows from the left edge (pivot 0), by a Filler or a clip."""
    s.add(id, parent=parent, comps=[rect(pos, (width, 26)), image("BarFrame", raycast=False)])
    fill = {"type": "Filler"} if fill_component is None else fill_component
    s.add(id + "_fill", "Fill", parent=id, comps=[
        rect((4 - width / 2, 0), (width - 8, 18), pivot=(0, 0.5)), image("BarFill", raycast=False), fill])


def menu_screen(s):
    """What every screen after the splash starts with: the analytics relay, the pause notice, the canvas and the
    menu backdrop; answers the canvas."""
    relay_object(s)
    pause_notice(s)
    c = canvas(s)
    backdrop(s, c, "BackgroundMenu")
    return c


def loading_overlay(s, parent, name):
    """The full-screen loading overlay between panels and before play, with its filling bar."""
    s.add("loading", name, parent=parent, active=False, comps=[
        rect(stretch=True), image(color=[0.05, 0.05, 0.08, 0.92]),
        panel_events("Loading_Screen_Panel_Opened", "Loading_Screen_Panel_Closed")])
    label(s, "loading_text", "loading", "LOADING", (0, 30), (600, 60), font=40, color=GOLD)
    loading_bar(s, "loading_bar", "loading", (0, -30), width=420)


# --- the consent scene: build index 0, with the three service objects ------------------------------------------

def consent_scene():
    s = Scene()
    s.add("analytics", "FbAnalytics", comps=[{"type": "FbAnalytics"}])
    s.add("remote_values", "RemoteValues", comps=[{"type": "RemoteValues", "fields": {"AdIds": "gs-ad-ids"}}])
    s.add("ads", "AdsManagerWrapper", comps=[{"type": "AdsManagerWrapper", "fields": {
        "SdkKey": "gs-sdk-key", "InterID": "gs-interstitial", "RewardedID": "gs-rewarded", "BannerID": "gs-banner",
        "RectBannerID": "gs-mrec", "AppOpenID": "gs-app-open", "TestDevices": []}}])
    relay_object(s)
    pause_notice(s)
    c = canvas(s)
    backdrop(s, c, "BackgroundConsent")
    s.add("emblem", "Emblem", parent=c, comps=[rect((0, 270), (130, 130)), image("Emblem", raycast=False)])
    label(s, "title", c, "GOLDEN SLATE", (0, 180), (700, 70), font=56, color=GOLD)

    s.add("terms", "TermsPanel", parent=c, active=False, comps=[
        rect((0, -70), (720, 400)), image("Panel"),
        {"type": "OnEvent", "fields": {"onEnable": [relay("UserConsent_Panel_Opened")]}}])
    label(s, "terms_title", "terms", "Before you play", (0, 145), (640, 56), font=38, color=GOLD)
    s.add("terms_text", "TermsText", parent="terms", comps=[
        rect((0, 15), (620, 170)),
        {"type": "Text", "fields": {
            "text": 'Golden Slate is free to play and shows ads. We and our partners may use your device\'s '
                    'advertising ID to show ads that suit you. Read our <link="privacy">Privacy Policy</link> '
                    'and <link="terms">Terms of Use</link>.\nDo you agree to personalised ads?',
            "fontSize": 24, "color": CREAM, "alignment": "UpperCenter"}},
        {"type": "HrefManager", "fields": {"hyperLinkDetails": [
            {"hyperlinkName": "privacy", "hyperlinkURL": "PrivacyPolicy"},
            {"hyperlinkName": "terms", "hyperlinkURL": "TermsOfUse"}]}}])
    big_button(s, "yes", "terms", "I AGREE", (150, -120),
               [call("consent", "UserConsentManager", "OnClickYes"), relay("UserConsentYes_BtnClick")],
               size=(280, 80), name="YesButton")
    big_button(s, "no", "terms", "NO, THANKS", (-150, -120),
               [call("consent", "UserConsentManager", "OnClickNo"), relay("UserConsentNo_BtnClick")],
               size=(280, 80), sprite="ButtonDark", color=CREAM, name="NoButton")

    s.add("loading", "LoadingBar", parent=c, active=False, comps=[rect((0, -200), (520, 90))])
    label(s, "loading_text", "loading", "Loading...", (0, 26), (500, 36), font=26, color=DIM)
    loading_bar(s, "loading_bar", "loading", (0, -16), width=480, fill_component={
        # 13 s of loading and 3 s after the app-open ad: the bar is full as the splash comes.
        "type": "ClipPlayer", "fields": {"inlineClips": [{
            "name": "ConsentLoading", "length": 16, "wrapMode": "ClampForever",
            "curves": [{"property": "Image.fillAmount", "keys": [{"time": 0, "value": 0}, {"time": 16, "value": 1}]}]}],
            "clip": "ConsentLoading", "playAutomatically": True}})
    s[-1]["components"][1]["fields"].update({"type": "Filled", "fillMethod": "Horizontal",
                                                      "fillAmount": 0})
    s.add("consent", "UserConsentManager", comps=[{"type": "UserConsentManager", "fields": {
        "TermsPanel": {"ref": "terms"}, "loading_Bar": {"ref": "loading"}, "Background": {"ref": "background"}}}])
    s.write("Consent.json")


# --- the splash ----------------------------------------------------------------------------------------------------

def splash_scene():
    s = Scene()
    pause_notice(s)
    c = canvas(s)
    backdrop(s, c, "BackgroundConsent")
    s.add("emblem", "Emblem", parent=c, comps=[rect((0, 90), (260, 260)), image("Emblem", raycast=False)])
    label(s, "title", c, "GOLDEN SLATE", (0, -90), (800, 80), font=64, color=GOLD)
    label(s, "subtitle", c, "A heroine. Six levels. One golden slate.", (0, -150), (800, 40), font=26, color=DIM)
    loading_bar(s, "bar", c, (0, -230), width=420)
    s.add("splash", "Splash", comps=[{"type": "splashscreen", "fields": {"SceneName": "Mainmenue",
                                                                              "timeForSplash": 2}}])
    s.write("Splash.json")


# --- the main menu with the mode selection and the gun shop -----------------------------------------------------------

GUNS = [  # slot: name, picture, damage, fire rate, magazine
    ("M9 PISTOL", "GunPistol", "Damage 25", "Semi-automatic", "Magazine 15"),
    ("PUMP SHOTGUN", "GunShotgun", "Damage 8 x 8 pellets", "Pump action", "Shells 6"),
    ("BURST RIFLE", "GunBurstRifle", "Damage 30", "Three-round bursts", "Magazine 30"),
    ("ASSAULT RIFLE", "GunAssaultRifle", "Damage 28", "Fully automatic", "Magazine 30"),
    ("SNIPER RIFLE", "GunSniper", "Damage 90", "Bolt action, zoom", "Magazine 5"),
]
PRICES = [0, 2000, 3000, 4000, 5000]


def main_menu_scene():
    s = Scene()
    c = menu_screen(s)

    # The earnings stay in sight on every panel.
    s.add("earnings", "Earnings", parent=c, comps=[rect((-150, -56), (240, 64), anchor=(1, 1)),
                                                          image("EarningsBox", raycast=False)])
    s.add("coin", "Coin", parent="earnings", comps=[rect((-86, 0), (44, 44)), image("IconCoin", raycast=False)])
    label(s, "score", "earnings", "0", (24, 0), (160, 50), font=30, color=GOLD, name="Score_Text")

    # Main panel.
    s.add("main_panel", "MainManue_Panel", parent=c, comps=[
        rect(stretch=True), panel_events("MainMenu_Panel_Open", "MainMenu_Panel_Closed")])
    s.add("menu_emblem", "Emblem", parent="main_panel", comps=[rect((0, 200), (150, 150)),
                                                                     image("Emblem", raycast=False)])
    label(s, "menu_title", "main_panel", "GOLDEN SLATE", (0, 90), (800, 80), font=64, color=GOLD)
    big_button(s, "play", "main_panel", "PLAY", (0, -30), [call("menu", "MainMenu_Script", "Play_btn")],
               size=(340, 96), font=40, name="PlayButton")
    big_button(s, "video", "main_panel", "+100  WATCH VIDEO", (0, -140),
               [call("menu", "MainMenu_Script", "RewardedFun")], size=(340, 72), sprite="ButtonDark", color=GOLD,
               font=24, name="RewardButton")
    row = [("rate", "RATE US", "rateUs", "RateUs_BtnClick", "RateButton"),
           ("more", "MORE GAMES", "moreAppsLink", None, "MoreGamesButton"),
           ("policy", "PRIVACY", "PP_fun", "PrivacyBtnClick", "PolicyButton"),
           ("exit", "EXIT", "Exit_btn", None, "ExitButton")]
    for i, (id, words, op, event, name) in enumerate(row):
        calls = [call("menu", "MainMenu_Script", op)] + ([relay(event)] if event else [])
        # Back on the main panel asks whether to leave, as a phone's back button does on a game's first screen.
        big_button(s, id, "main_panel", words, (-255 + i * 170, -250), calls, size=(160, 60), sprite="ButtonDark",
                   color=CREAM, font=20, name=name, back=(op == "Exit_btn"))

    # Exit confirmation.
    s.add("exit_panel", "Exit_Panel", parent=c, active=False, comps=[
        rect((0, 0), (600, 320)), image("Panel"), panel_events("Exit_Panel_Opened", "Exit_Panel_Closed")])
    label(s, "exit_title", "exit_panel", "Leave Golden Slate?", (0, 70), (540, 60), font=36, color=GOLD)
    big_button(s, "exit_yes", "exit_panel", "YES", (-130, -70),
               [call("menu", "MainMenu_Script", "OnExitYes"), relay("Exit_Panel_Yes_BtnClick")], size=(220, 76),
               sprite="ButtonDark", color=CREAM, name="ExitYesButton")
    big_button(s, "exit_no", "exit_panel", "NO", (130, -70),
               [call("menu", "MainMenu_Script", "OnExitNo"), relay("Exit_Panel_No_BtnClick")], size=(220, 76),
               name="ExitNoButton", back=True)

    # Mode selection: the remote value "OpenWorldModeTest" names the mode listed first.
    s.add("mode_panel", "ModeSelection", parent=c, active=False, comps=[
        rect((0, -20), (720, 520)), image("Panel"), panel_events("Mode_SelectionOpen", "Mode_SelectionClosed")])
    label(s, "mode_title", "mode_panel", "SELECT MODE", (0, 205), (600, 60), font=40, color=GOLD)
    s.add("mode_list", "ModeList", parent="mode_panel", comps=[
        rect((0, 150), (640, 300), pivot=(0.5, 1)), {"type": "VerticalLayoutGroup", "fields": {"spacing": 24}},
        {"type": "ModePositionTest", "fields": {"Modes": [{"ref": "mode_levels"}, {"ref": "mode_story"}]}}])
    for id, sprite, words, detail, calls, name in [
            ("mode_levels", "ModeLevels", "LEVELS & FIGHTERS", "Pick your fighter and go",
             [call("scene_loader", "SceneLoader", "LoadScene", "Level Selection")], "LevelsModeButton"),
            ("mode_story", "ModeStory", "STORY MODE", "Choose your gun and play the story",
             [call("menu", "MainMenu_Script", "Mode_to_Gun")], "StoryModeButton")]:
        s.add(id, name, parent="mode_list", comps=[rect((0, 0), (600, 120)), image(sprite), button(*calls)])
        label(s, id + "_label", id, words, (70, 18), (440, 50), font=32, color=CREAM, align="MiddleLeft")
        label(s, id + "_detail", id, detail, (70, -24), (440, 36), font=20, color=DIM, align="MiddleLeft")
    big_button(s, "mode_back", "mode_panel", "BACK", (0, -200), [call("menu", "MainMenu_Script", "BackModePanel")],
               size=(220, 70), sprite="ButtonDark", color=CREAM, name="ModeBackButton", back=True)

    # The gun shop.
    s.add("gun_panel", "GunSelection_Panel", parent=c, active=False, comps=[
        rect((0, -20), (720, 560)), image("Panel"), panel_events("WeaponsSelectionOpen", "WeaponsSelectionClosed")])
    label(s, "gun_title", "gun_panel", "ARMORY", (0, 230), (600, 60), font=40, color=GOLD)
    for k, (gun, sprite, damage, rate, mag) in enumerate(GUNS):
        s.add(f"gun_{k}", f"Gun{k}", parent="gun_panel", comps=[rect((0, 100), (480, 185)),
                                                                       image(sprite, raycast=False)])
        s.add(f"lock_{k}", f"Lock{k}", parent="gun_panel", comps=[rect((190, 160), (64, 64)),
                                                                         image("IconLock", raycast=False)])
        s.add(f"specs_{k}", f"Specs{k}", parent="gun_panel", comps=[rect((0, -45), (600, 96))])
        label(s, f"specs_{k}_name", f"specs_{k}", gun, (0, 30), (600, 40), font=30, color=CREAM)
        label(s, f"specs_{k}_line", f"specs_{k}", f"{damage}   |   {rate}   |   {mag}", (0, -12), (600, 32), font=20,
              color=DIM)
        price = "FREE" if k == 0 else f"{PRICES[k]}"
        label(s, f"specs_{k}_price", f"specs_{k}", "OWNED" if k == 0 else f"PRICE  {price}", (0, -44), (600, 30),
              font=20, color=GOLD)
        big_button(s, f"buy_{k}", "gun_panel", f"BUY  {price}", (-150, -150),
                   [call("menu", "MainMenu_Script", "BuyGun_btn")], size=(260, 76), name=f"BuyButton{k}")
        try_calls = [call("menu", "MainMenu_Script", f"TryGunReward_{k}")] if k > 0 else []
        big_button(s, f"try_{k}", "gun_panel", "TRY FREE", (150, -150), try_calls, size=(260, 76),
                   sprite="ButtonDark", color=CREAM, name=f"TryButton{k}")
        big_button(s, f"select_{k}", "gun_panel", "SELECT", (0, -150),
                   [call("menu", "MainMenu_Script", "GunSelectBtn")], size=(300, 80), name=f"SelectButton{k}")
        # The owned mark sits on the gun's picture, where a gun for sale shows its lock; it comes and goes
        # with the select button, which only an owned gun shows.
        s.add(f"owned_{k}", f"Owned{k}", parent=f"select_{k}", comps=[rect((-190, 310), (120, 30)),
                                                                             image("NoticeGold", raycast=False)])
        label(s, f"owned_{k}_text", f"owned_{k}", "OWNED", (0, 0), (120, 30), font=18, color=INK)
    icon_button(s, "gun_left", "gun_panel", "IconArrowLeft", (-300, 100),
                [call("menu", "MainMenu_Script", "LeftGunFun")], name="LeftGunButton")
    icon_button(s, "gun_right", "gun_panel", "IconArrowRight", (300, 100),
                [call("menu", "MainMenu_Script", "RightGunFun")], name="RightGunButton")
    big_button(s, "gun_back", "gun_panel", "BACK", (-190, -235), [call("menu", "MainMenu_Script", "BackGunPanel")],
               size=(200, 60), sprite="ButtonDark", color=CREAM, font=24, name="GunBackButton", back=True)
    big_button(s, "gun_video", "gun_panel", "+100  VIDEO", (190, -235),
               [call("menu", "MainMenu_Script", "RewardedFun")], size=(200, 60), sprite="ButtonDark", color=GOLD,
               font=22, name="GunRewardButton")
    s.add("no_cash", "NOT_ENOUGH_CASH_Guns", parent="gun_panel", active=False, comps=[
        rect((0, -14), (420, 56)), image("NoticeRed", raycast=False)])
    label(s, "no_cash_text", "no_cash", "NOT ENOUGH CASH", (0, 0), (420, 56), font=26, color=CREAM)

    # The loading overlay between panels and before play.
    loading_overlay(s, c, "Loading_Play")

    def slots(prefix):
        return [{"ref": f"{prefix}_{k}"} for k in range(5)]

    s.add("menu", "MainMenu", comps=[{"type": "MainMenu_Script", "fields": {
        "MainManue_Panel": {"ref": "main_panel"}, "Exit_Panel": {"ref": "exit_panel"},
        "GunSelection_Panel": {"ref": "gun_panel"}, "ModeSelection": {"ref": "mode_panel"},
        "Loading_Play": {"ref": "loading"}, "NOT_ENOUGH_CASH_Guns": {"ref": "no_cash"},
        "Score_Text": {"ref": "score", "component": "Text"},
        "Player_Guns": slots("gun"), "Lock_Images_Guns": slots("lock"), "Buy_Buttons_Guns": slots("buy"),
        "Guns_Selection_Btns": slots("select"), "Specs_Images": slots("specs"), "TryThis_button": slots("try"),
        # The shop sells its guns: earnings buy them, the try button lends one.
        "OwnAllGuns": False}}])
    s.add("scene_loader", "SceneLoader", comps=[{"type": "SceneLoader"}])
    privacy_corner(s, c)
    s.write("Mainmenue.json")


# --- level selection ---------------------------------------------------------------------------------------------------

def level_selection_scene():
    s = Scene()
    c = menu_screen(s)
    label(s, "title", c, "SELECT LEVEL", (0, 250), (700, 70), font=48, color=GOLD)
    label(s, "hint", c, "The story goes on from the last level you reached.", (0, 196), (700, 36), font=22,
          color=DIM)
    for i in range(6):
        x = -230 + (i % 3) * 230
        y = 80 - (i // 3) * 170
        card = f"level_{i + 1}"
        s.add(card, f"Level{i + 1}", parent=c, comps=[rect((x, y), (210, 150)), image("LevelCard", raycast=False)])
        label(s, card + "_number", card, str(i + 1), (0, 22), (200, 70), font=52, color=GOLD)
        label(s, card + "_name", card, "LEVEL", (0, -40), (200, 30), font=20, color=CREAM)
        s.add(card + "_lock", f"Lock{i + 1}", parent=card, comps=[rect((0, 0), (210, 150)),
                                                                          image("LockVeil", raycast=False)])
        s.add(card + "_mark", f"Current{i + 1}", parent=card, comps=[rect((0, 82), (120, 30)),
                                                                            image("NoticeGold", raycast=False)])
        label(s, card + "_mark_text", card + "_mark", "NEXT", (0, 0), (120, 30), font=18, color=INK)
    big_button(s, "play", c, "CONTINUE", (120, -250), [call("scene_loader", "SceneLoader", "LoadScene",
                                                              "CharacterSelection")], name="ContinueButton")
    big_button(s, "back", c, "BACK", (-170, -250), [call("scene_loader", "SceneLoader", "LoadScene", "Mainmenue")],
               size=(220, 84), sprite="ButtonDark", color=CREAM, name="BackButton", back=True)
    s.add("levels", "LevelSelection", comps=[{"type": "LevelSelection", "fields": {
        "LockImages": [{"ref": f"level_{i + 1}_lock"} for i in range(6)],
        "CurrentMarks": [{"ref": f"level_{i + 1}_mark"} for i in range(6)]}}])
    s.add("scene_loader", "SceneLoader", comps=[{"type": "SceneLoader"}])
    privacy_corner(s, c)
    s.write("LevelSelection.json")


# --- character selection -----------------------------------------------------------------------------------------------

FIGHTERS = [  # name, portrait, weapon, health
    ("Mara", "FighterMara", "Knife", 100),
    ("Bruno", "FighterBruno", "Crowbar", 140),
    ("Ines", "FighterInes", "Shovel", 120),
    ("Kofi", "FighterKofi", "BaseballBat", 110),
    ("Vera", "FighterVera", "IronPunch", 150),
]


def character_selection_scene():
    s = Scene()
    s.add("click_sound", "ButtonClickSoundObject", comps=[
        {"type": "AudioSource", "fields": {"clip": "ButtonClick", "playOnAwake": False}}])
    c = menu_screen(s)
    label(s, "title", c, "CHOOSE YOUR FIGHTER", (0, 270), (800, 70), font=44, color=GOLD)
    s.add("stage", "Stage", parent=c, comps=[rect((-170, -10), (320, 420)), image("Panel", raycast=False)])
    for i, (name, sprite, weapon, health) in enumerate(FIGHTERS):
        s.add(f"fighter_{i}_model", f"{name}Model", parent="stage", active=(i == 0),
              comps=[rect((0, 0), (280, 380)), image(sprite, raycast=False)])
    s.add("locked", "LockedImage", parent="stage", comps=[rect((0, 0), (96, 96)), image("IconLock", raycast=False)])
    icon_button(s, "left", c, "IconArrowLeft", (-380, -10),
                [call("characters", "CharacterSelectionManager", "left")], name="LeftButton")
    icon_button(s, "right", c, "IconArrowRight", (40, -10),
                [call("characters", "CharacterSelectionManager", "right")], name="RightButton")
    s.add("card", "StatsCard", parent=c, comps=[rect((250, 40), (340, 320)), image("Panel", raycast=False)])
    rows = [("name", "", 40, GOLD), ("weapon", "Weapon", 26, CREAM), ("damage", "Damage", 26, CREAM),
            ("health", "Health", 26, CREAM), ("price", "", 24, GREEN)]
    for r, (key, caption, font, color) in enumerate(rows):
        y = 110 - r * 56
        if caption:
            label(s, f"{key}_caption", "card", caption, (-90, y), (130, 40), font=22, color=DIM, align="MiddleLeft")
            label(s, f"{key}_value", "card", "", (70, y), (190, 40), font=font, color=color, align="MiddleLeft")
        else:
            label(s, f"{key}_value", "card", "", (0, y), (300, 50), font=font, color=color)
    big_button(s, "select", c, "SELECT", (250, -170), [call("characters", "CharacterSelectionManager", "Select")],
               size=(300, 84), name="SelectButton")
    big_button(s, "back", c, "BACK", (250, -265), [call("characters", "CharacterSelectionManager", "back")],
               size=(220, 64), sprite="ButtonDark", color=CREAM, font=24, name="BackButton", back=True)
    loading_overlay(s, c, "LoadingPanel")
    for i, (name, sprite, weapon, health) in enumerate(FIGHTERS):
        s.add(f"fighter_{i}", name, comps=[{"type": "SelectionCharacter", "fields": {
            "characterObject": {"ref": f"fighter_{i}_model"}, "characterName": name,
            "characterHealth": health, "characterWeapon": weapon}}])
    s.add("characters", "CharacterSelectionManager", comps=[{"type": "CharacterSelectionManager", "fields": {
        "characters": [{"ref": f"fighter_{i}", "component": "SelectionCharacter"} for i in range(len(FIGHTERS))],
        "loadingPanel": {"ref": "loading"}, "currentIndex": 0, "selectbutton": {"ref": "select"},
        "lockedImage": {"ref": "locked"},
        "characterNameTextField": {"ref": "name_value", "component": "Text"},
        "characterWeaponTextField": {"ref": "weapon_value", "component": "Text"},
        "characterHealthTextField": {"ref": "health_value", "component": "Text"},
        "characterPriceTextField": {"ref": "price_value", "component": "Text"},
        "characterDamageTextField": {"ref": "damage_value", "component": "Text"}}}])
    privacy_corner(s, c)
    s.write("CharacterSelection.json")


if __name__ == "__main__":
    consent_scene()
    splash_scene()
    main_menu_scene()
    level_selection_scene()
    character_selection_scene()
