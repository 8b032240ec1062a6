/*
 * Checks the main menu's toggles, player name and settings button, the tutorial pages, the company
 * links, the look-sensitivity slider and the switches kept between runs. Most tests build a small
 * scene from fixture objects, set the component's reference fields by hand, let a frame start it,
 * then press a handler and read flags, faces, logs, opened links or preferences. Those tests share
 * the engine and log of the panel fixture. The last test instead makes an engine per simulated run
 * over one data directory, so it has to reset the global instances itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/CompanyInfo.h"
#include "frontend/MainMenuHandler.h"
#include "frontend/TutorialPannelHandler.h"
#include "panel_fixture.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_pad.h"
#include "state/PlayerSettings.h"

using namespace engine;
using namespace game;

namespace {

// One of the menu's three toggles, by its fields.
struct ToggleCase {
    // Serves as trace label, as the stem of the button's object name and of its sprite names, and
    // as the key by which TargetOf picks the switch to read.
    const char* name;
    void (MainMenuHandler::*press)();
    bool MainMenuHandler::*flag;
    Ref<Button> MainMenuHandler::*button;
    SpriteHandle MainMenuHandler::*onFace;
    SpriteHandle MainMenuHandler::*offFace;
    // Joined directly to "True" or "False" with no separator, so a music press is looked up as
    // "Music StatusFalse".
    const char* logPrefix;
};

// The members of a row must belong to the same toggle. Flags share one type, as do faces, buttons
// and press methods, so the compiler accepts a row that mixes two toggles.
const ToggleCase kToggles[] = {
    {"effects", &MainMenuHandler::EffectsEnable, &MainMenuHandler::effectStatus,
     &MainMenuHandler::EffectsButton, &MainMenuHandler::EffectButtonEnable,
     &MainMenuHandler::EffectButtonDisable, "Effects Status"},
    {"music", &MainMenuHandler::MusicEnable, &MainMenuHandler::musicStatus,
     &MainMenuHandler::MusicButton, &MainMenuHandler::MusicButtonEnable,
     &MainMenuHandler::MusicButtonDisable, "Music Status"},
    {"vibration", &MainMenuHandler::VibrationEnable, &MainMenuHandler::Vibration,
     &MainMenuHandler::VibrationButton, &MainMenuHandler::VibrationEnableButton,
     &MainMenuHandler::VibrationDisableButton, "Vibration Status"},
};

// The switch a toggle drives, as the rest of the game reads it.
bool TargetOf(const ToggleCase& c) {
    // Copied into a string because == on two const char pointers would compare addresses instead
    // of text.
    const std::string name = c.name;
    // Vibration is kept on the game manager, the other two on the sound manager. A name that is
    // neither "vibration" nor "music" is read as effects, so a new row in the table needs its own
    // branch here.
    if (name == "vibration") return GameManager::Instance->Vibration;
    SoundManager* sound = SoundManager::Instance();
    return name == "music" ? sound->MusicEnabled() : sound->EffectsEnabled();
}

class MainMenuTest : public game::testing::PanelFixture {
  protected:
    // A menu with its three toggle buttons and, when asked, their faces; started.
    MainMenuHandler& PlaceMenu(bool faces) {
        // TargetOf reads vibration through GameManager::Instance, so a menu alone would not be
        // enough for these tests.
        engine.CreateObject("GameManager").AddComponent<GameManager>();
        MainMenuHandler& menu = engine.CreateObject("MainMenu").AddComponent<MainMenuHandler>();
        for (const ToggleCase& c : kToggles) {
            GameObject& object = engine.CreateObject(std::string(c.name) + "Button");
            // A third picture, neither the on nor the off face, so a test can tell whether the
            // menu has replaced it.
            object.AddComponent<Image>().sprite = MakeSprite("layout face");
            // Member access binds tighter than the pointer-to-member operator, so this reads as
            // menu.*(c.button), the field that the row names.
            menu.*c.button = Ref<Button>(object.AddComponent<Button>());
            if (faces) {
                menu.*c.onFace = MakeSprite(std::string(c.name) + " on");
                menu.*c.offFace = MakeSprite(std::string(c.name) + " off");
            }
        }
        // Buttons and faces must be assigned before this frame: the tests expect the starting face
        // to be in place as soon as PlaceMenu returns.
        Frames(1);
        return menu;
    }
    // Reads the picture the button's image is showing now, not one of the menu's own fields, so it
    // also catches a flag that changed without its face.
    static const SpriteHandle& FaceOf(MainMenuHandler& menu, const ToggleCase& c) {
        return (menu.*c.button)->Owner().GetComponent<Image>()->ActiveSprite();
    }
};

// Two presses per toggle: the first must bring flag, target, face and log to off together, the
// second must bring target, face and log back to on.
TEST_F(MainMenuTest, FreshMenuFirstTogglePressSwitchesItsTargetOffShowsAndLogsIt) {
    MainMenuHandler& menu = PlaceMenu(true);
    for (const ToggleCase& c : kToggles) {
        SCOPED_TRACE(c.name);
        // Stops the test if a toggle does not start on, because the values expected after each
        // press below assume that start.
        ASSERT_TRUE(menu.*c.flag);
        EXPECT_EQ(FaceOf(menu, c), menu.*c.onFace);
        (menu.*c.press)();
        EXPECT_FALSE(menu.*c.flag);
        EXPECT_FALSE(TargetOf(c));
        EXPECT_EQ(FaceOf(menu, c), menu.*c.offFace);
        // Exactly one line per press: a press that logged twice, or logged the old state, would
        // miss this count.
        EXPECT_EQ(log.Count(LogLevel::Info, std::string(c.logPrefix) + "False"), 1);
        (menu.*c.press)();
        EXPECT_TRUE(TargetOf(c));
        EXPECT_EQ(FaceOf(menu, c), menu.*c.onFace);
        EXPECT_EQ(log.Count(LogLevel::Info, std::string(c.logPrefix) + "True"), 1);
    }
}

// With neither face set, a press changes the menu's flag and nothing else. Flag and target then
// disagree: the flag is false while the sound or game manager still reports true.
TEST_F(MainMenuTest, ToggleWithoutFacesOnlyFlipsItsFlag) {
    MainMenuHandler& menu = PlaceMenu(false);
    for (const ToggleCase& c : kToggles) {
        SCOPED_TRACE(c.name);
        // Held by value, since FaceOf returns a reference; comparing that reference after the
        // press could compare the new face with itself.
        const SpriteHandle before = FaceOf(menu, c);
        (menu.*c.press)();
        EXPECT_FALSE(menu.*c.flag);
        EXPECT_TRUE(TargetOf(c));
        EXPECT_EQ(FaceOf(menu, c), before);
        EXPECT_EQ(log.Count(c.logPrefix), 0);
    }
}

// The name goes to four places: the label, the game data record, the stored text and the stored
// flag. The two inputs show that outer blanks survive and that empty text counts as a name.
TEST_F(MainMenuTest, UpdatePlayerNameShowsAndStoresTheNameUnchangedEvenEmpty) {
    MainMenuHandler& menu = PlaceMenu(false);
    menu.Gdata = std::make_shared<GameData>();
    menu.NameText = Ref<Text>(engine.CreateObject("NameText").AddComponent<Text>());
    for (const char* name : {"  Ann Lee ", ""}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        // Both flags are cleared on each pass, otherwise the second name could pass on what the
        // first one left behind.
        menu.Gdata->SetPlayerName = false;
        Prefs::SetInt("SetPlayerName", 0);
        // Called without a menu object: the function has to find the live menu itself to change
        // its label and record.
        MainMenuHandler::UpdatePlayerNameAnywhere(name);
        EXPECT_EQ(menu.NameText->text, name);
        // An empty name must be a present value holding "", which differs from an optional with no
        // value.
        EXPECT_EQ(menu.Gdata->PlayerName, std::optional<std::string>(name));
        EXPECT_TRUE(menu.Gdata->SetPlayerName);
        // The fallback "none" differs from both names, so a key that was never written cannot pass
        // for a stored empty name.
        EXPECT_EQ(Prefs::GetString("name", "none"), name);
        // So that the next login sends it, also when no login has succeeded yet.
        EXPECT_EQ(Prefs::GetInt("SetPlayerName"), 1);
    }
}

// With no menu placed, the record is reached through the game manager's GData, which is why the
// test supplies one.
TEST_F(MainMenuTest, PlayerNameReachesTheRecordAndPreferenceWithoutALiveMenu) {
    GameManager& manager = engine.CreateObject("GameManager").AddComponent<GameManager>();
    manager.GData = std::make_shared<GameData>();
    MainMenuHandler::UpdatePlayerNameAnywhere("Cloud Name");
    EXPECT_EQ(manager.GData->PlayerName, std::optional<std::string>("Cloud Name"));
    EXPECT_TRUE(manager.GData->SetPlayerName);
    EXPECT_EQ(Prefs::GetString("name"), "Cloud Name");
}

TEST_F(MainMenuTest, LeaderboardButtonBecomesClickableWhenTheLeaderboardIsReady) {
    MainMenuHandler& menu = PlaceMenu(false);
    Button& button = engine.CreateObject("LeaderboardButton").AddComponent<Button>();
    button.interactable = false;
    menu.LeaderboardButton = Ref<Button>(button);
    // The handler is reached by its text name, so a renamed method shows up here at run time and
    // not at compile time.
    menu.CallByName("OnLeaderboardReadyToShow");
    EXPECT_TRUE(button.Clickable());
}

// The children go last to first, one each 0.05 s of game time after a first wait, and the
// button takes no presses until the last one has gone.
TEST_F(MainMenuTest, SettingButtonChildrenHideOneByOneWhileItsClickIsOff) {
    MainMenuHandler& menu = PlaceMenu(false);
    GameObject& settings = engine.CreateObject("SettingButton");
    Button& click = settings.AddComponent<Button>();
    // Created in the order A, B, C, which is the reverse of the order in which they are expected
    // to disappear.
    for (const char* child : {"A", "B", "C"}) Item(child, &settings, 1);
    menu.SettingButton = Ref<GameObject>(settings);
    menu.CountDownSettingButtonOFF();
    // Checked before any frame has run: the click goes off within the call itself, not with the
    // first hidden child.
    EXPECT_FALSE(click.Enabled());
    // One row per 0.05 s step, columns A, B, C: C is gone after 0.05 s, B after 0.10 s and A after
    // 0.15 s.
    const std::vector<std::vector<bool>> expected = {
        {true, true, false}, {true, false, false}, {false, false, false}};
    for (const std::vector<bool>& shown : expected) {
        RunFor(0.05);
        EXPECT_EQ(Active("A"), shown[0]);
        EXPECT_EQ(Active("B"), shown[1]);
        EXPECT_EQ(Active("C"), shown[2]);
    }
    // At 0.15 s all children are hidden but the click is still off; it returns one step later, at
    // 0.20 s.
    EXPECT_FALSE(click.Enabled());
    RunFor(0.05);
    EXPECT_TRUE(click.Enabled());
}

class TutorialTest : public game::testing::PanelFixture {
  protected:
    // Builds panel, body and page container, with page 0 alone active to match the counter's start
    // at 0. The base set-up runs first because the items are built on the fixture's engine.
    void SetUp() override {
        PanelFixture::SetUp();
        GameObject& root = Item("TutorialPannel", nullptr, 1);
        GameObject& body = Item("Body", &root, 1);
        GameObject& pages = Item("TutorialScreens", &body, 1);
        for (int page = 0; page < kPages; ++page)
            Item("Page" + std::to_string(page), &pages, 1).SetActive(page == 0);
        tutorial = &root.AddComponent<TutorialPannelHandler>();
        tutorial->TutorialPannel = root;
        tutorial->TutorialScreens = pages;
    }
    // Returns the number of the active page, or -1 when no page is active. It scans all pages
    // instead of stopping at the first hit, so two active pages are reported.
    int ShownPage() {
        int shown = -1;
        for (int page = 0; page < kPages; ++page) {
            if (!Active("Page" + std::to_string(page))) continue;
            // An EXPECT, since the ASSERT macros return without a value and do not compile in a
            // function returning int.
            EXPECT_EQ(shown, -1) << "two pages on show";
            shown = page;
        }
        return shown;
    }
    // The laser mode's three, the rocket mode's two and the one on foot.
    static constexpr int kPages = 6;
    TutorialPannelHandler* tutorial = nullptr;
};

// Both arrows go forward and reach the last page; the sixth press from page 0 comes back to it.
TEST_F(TutorialTest, EitherArrowStepsForwardAndWrapsFromTheLastPage) {
    // The second arrow needs no reset: the first arrow's six presses end on page 0 again.
    for (const char* arrow : {"TutorialScreenRightBtnClick", "TutorialScreenLeftBtnClick"}) {
        SCOPED_TRACE(arrow);
        for (int step = 1; step <= kPages; ++step) {
            ASSERT_TRUE(tutorial->CallByName(arrow));
            // The modulo gives the wrap: step 5 expects page 5, and step 6 expects 6 % 6 = 0.
            EXPECT_EQ(tutorial->TutorialCheck, step % kPages);
            EXPECT_EQ(ShownPage(), step % kPages);
        }
    }
    // Each arrow makes one full round, so page 5 comes up once per round and twice in all.
    EXPECT_EQ(log.Count(LogLevel::Info, "Tutorial check if condition5"), 2);
    // Only the right arrow writes the page alone as a second line.
    EXPECT_EQ(log.Count(LogLevel::Info, "Tutorial check if condition"), 10);
    // Page 0 is reached by wrapping once per arrow, but only the right arrow's line counts, hence
    // one.
    EXPECT_EQ(log.Count(LogLevel::Info, "0"), 1);
}

TEST_F(TutorialTest, ClosingOnALaterPageShrinksThePanelAndReopensOnPageZero) {
    // Three steps leave page 3 on show, so a return to page 0 can only come from the close.
    for (int i = 0; i < 3; ++i) tutorial->TutorialScreenRightBtnClick();
    tutorial->TutorialCloseBtnClick();
    // Counter and page are back at 0 before any time has passed, while the panel is still visible
    // and shrinking.
    EXPECT_EQ(tutorial->TutorialCheck, 0);
    EXPECT_EQ(ShownPage(), 0);
    // The two waits bracket the end of the closing: still active at 0.3 s, inactive by 0.36 s. The
    // root is switched off while the body is what shrinks to 0.
    RunFor(0.3);
    EXPECT_TRUE(Active("TutorialPannel"));
    RunFor(0.06);
    EXPECT_FALSE(Active("TutorialPannel"));
    EXPECT_EQ(ScaleOf("Body"), 0);
}

class CompanyInfoTest : public game::testing::PanelFixture {};

// Facebook and Twitter open their app's scheme when the app is installed, else the web
// link; YouTube always its link. The check is made afresh on each press.
TEST_F(CompanyInfoTest, EachNetworkOpensItsAppWhenInstalledElseItsWebLink) {
    struct Case {
        void (CompanyInfo::*press)();
        const char* package;
        const char* installedUrl;
        const char* webUrl;
    };
    const Case cases[] = {
        {&CompanyInfo::LikeUsFaceBook, "com.facebook.katana", "fb://page/123",
         "https://orbit-sweep.example/fb"},
        {&CompanyInfo::LikeUsTwitter, "com.twitter.android", "twitter://user?user_id=456",
         "https://orbit-sweep.example/tw"},
        {&CompanyInfo::LikeUsYoutube, "com.google.android.youtube",
         "https://orbit-sweep.example/yt", "https://orbit-sweep.example/yt"},
    };
    auto& info = engine.CreateObject("Info").AddComponent<CompanyInfo>();
    info.FacebookLink = "https://orbit-sweep.example/fb";
    info.FacebookPageNumber = "123";
    info.TwitterLink = "https://orbit-sweep.example/tw";
    info.TwitterPageId = "456";
    info.YoutubeLink = "https://orbit-sweep.example/yt";
    for (const Case& c : cases) {
        // Installed comes first, then missing, on the same component, so a remembered answer from
        // the first press would open the wrong address on the second.
        for (bool installed : {true, false}) {
            SCOPED_TRACE(std::string(c.package) + (installed ? " installed" : " missing"));
            // An unrelated package stays in both lists, so the lookup has to match the name and
            // not merely find a list that is not empty.
            Device::Get().Settings().installedPackages =
                installed ? std::vector<std::string>{"org.other", c.package}
                          : std::vector<std::string>{"org.other"};
            (info.*c.press)();
            // Guards the next line, as back() on an empty container is undefined.
            ASSERT_FALSE(Device::Get().OpenedUrls().empty());
            EXPECT_EQ(Device::Get().OpenedUrls().back(), installed ? c.installedUrl : c.webUrl);
        }
    }
}

TEST_F(CompanyInfoTest, UnsetFieldsOpenNothingEvenWithTheAppInstalled) {
    Device::Get().Settings().installedPackages = {"com.facebook.katana", "com.twitter.android"};
    auto& info = engine.CreateObject("Info").AddComponent<CompanyInfo>();
    info.LikeUsFaceBook();
    info.LikeUsTwitter();
    info.LikeUsYoutube();
    // Only the page id set and no app: the web link is unset, so nothing is opened either.
    Device::Get().Settings().installedPackages.clear();
    info.FacebookPageNumber = "123";
    info.LikeUsFaceBook();
    // Covers the four presses so far at once; one opened address from any of them fails it.
    EXPECT_TRUE(Device::Get().OpenedUrls().empty());
    // With the app, an unset id counts as empty text.
    Device::Get().Settings().installedPackages = {"com.twitter.android"};
    // Unlike the first Twitter press above, the web link is now set while the id still is not.
    info.TwitterLink = "https://orbit-sweep.example/tw";
    info.LikeUsTwitter();
    // Comparing the whole list also proves that the app address was opened once and the web link
    // not in addition.
    EXPECT_EQ(Device::Get().OpenedUrls(), std::vector<std::string>{"twitter://user?user_id="});
}

class LookSensitivityTest : public game::testing::PanelFixture {};

// The slider's last value comes back on the HUD's slider and pad; a stored text that is no
// number leaves the layout's value.
TEST_F(LookSensitivityTest, StoredSensitivityIsRestoredOnTheSliderAndThePad) {
    struct Case {
        const char* stored;
        float slider;
    };
    // With a slider range of 0.1 to 3, "2.5" is taken as it is and gives the pad 250. "9" is held
    // to the upper end, 3, giving 300. A missing value and "fast" both leave the layout's 1,
    // giving 100.
    const Case cases[] = {{nullptr, 1}, {"2.5", 2.5f}, {"fast", 1}, {"9", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        // Each case brings its own HUD, so the shared instance is cleared before the new component
        // is added.
        UIManager::Instance.Reset();
        if (c.stored)
            Prefs::SetString(PlayerSettings::kLookSensitivityKey, c.stored);
        else
            Prefs::DeleteKey(PlayerSettings::kLookSensitivityKey);
        GameObject& root = engine.CreateObject("Hud");
        UIManager& hud = root.AddComponent<UIManager>();
        Slider& slider = Item("SensSlider", &root, 1).AddComponent<Slider>();
        slider.SetRange(0.1f, 3);
        // The layout's own value, on which the rows without a usable number must end.
        slider.SetValueWithoutNotify(1);
        TouchPad& pad = Item("TouchValue", &root, 1).AddComponent<TouchPad>();
        hud.SensSlider = Ref<Slider>(slider);
        hud.TouchValue = Ref<GameObject>(pad.Owner());
        // The stored value is applied in this frame, so range, layout value and both references
        // have to be in place before it.
        Frames(1);
        EXPECT_FLOAT_EQ(slider.Value(), c.slider);
        EXPECT_FLOAT_EQ(pad.horizontalSensitivity, c.slider * 100);
        // Set silently, so the value can reach the preferences only through the handler called
        // next.
        slider.SetValueWithoutNotify(0.5f);
        hud.OnSenstiveSliderClick();
        // The fallback 0 differs from 0.5, so a value that was not stored would show.
        EXPECT_FLOAT_EQ(PlayerSettings::ReadNumber(PlayerSettings::kLookSensitivityKey, 0), 0.5f);
        // Removed at once, because the next case creates items under the same names.
        engine.DestroyImmediate(root);
    }
}

// Two runs on one data directory: what the player switched off in the first stays off in
// the second, on the sound manager, the game manager and the menu's faces.
TEST(PlayerSettingsTest, SwitchesChangedInOneRunAreRestoredInTheNext) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("orbit-menu-settings-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so the first run starts with
    // nothing stored.
    std::filesystem::remove_all(dir);
    // Plays the start of a program run. The global instances outlive an engine within one process
    // and must be reset by hand. The returned menu belongs to the engine passed in and must not be
    // used after that engine's block.
    auto startRun = [&](Engine& engine) {
        Singleton<SoundManager>::ResetForNewRun();
        GameManager::Instance.Reset();
        MainMenuHandler::Instance.Reset();
        // Both services go in before any component, so whatever reads preferences or plays sound
        // on starting finds this run's own.
        engine.SetService<PrefsStore>(std::make_unique<SqlitePrefsStore>(dir));
        engine.SetService<Mixer>(std::make_unique<NullMixer>(engine));
        engine.CreateObject("GameManager").AddComponent<GameManager>();
        MainMenuHandler& menu = engine.CreateObject("Menu").AddComponent<MainMenuHandler>();
        menu.MusicButton = Ref<Button>(engine.CreateObject("MusicButton").AddComponent<Button>());
        menu.MusicButton->Owner().AddComponent<Image>();
        menu.MusicButtonEnable = MakeSprite("music");
        menu.MusicButtonDisable = MakeSprite("music_off");
        // Effects and vibration get an on face but neither button nor off face. Their presses are
        // still expected to reach the target, unlike those of a toggle with no face at all.
        menu.EffectButtonEnable = MakeSprite("effects");
        menu.VibrationEnableButton = MakeSprite("vibration");
        engine.Frame(1.0 / 60);
        return &menu;
    };
    {
        // The block ends this engine before the next run opens the same directory, so values can
        // pass only through the store.
        Engine engine;
        MainMenuHandler* menu = startRun(engine);
        menu->MusicEnable();
        menu->EffectsEnable();
        menu->VibrationEnable();
        // A separate switch with no toggle on this menu; it has to survive the restart as well.
        SoundManager::Instance()->SetEnableSounds(false);
    }
    {
        Engine engine;
        MainMenuHandler* menu = startRun(engine);
        SoundManager* sound = SoundManager::Instance();
        EXPECT_FALSE(sound->MusicEnabled());
        EXPECT_FALSE(sound->EffectsEnabled());
        EXPECT_FALSE(sound->MusicSource()->Enabled());
        EXPECT_FALSE(sound->EnableSounds());
        EXPECT_EQ(Prefs::GetString(SoundManager::kSoundsSettingsKey), "False");
        EXPECT_FALSE(GameManager::Instance->Vibration);
        EXPECT_EQ(menu->MusicButton->Owner().GetComponent<Image>()->ActiveSprite(),
                  menu->MusicButtonDisable);
        // The level HUD's own music switch shows it too.
        UIManager::Instance.Reset();
        // Added only now, with the music already restored as off, so the HUD must take its state
        // from that and not from its default.
        UIManager& hud = engine.CreateObject("Hud").AddComponent<UIManager>();
        hud.MusicButton = Ref<GameObject>(engine.CreateObject("HudMusic"));
        Image& hudFace = hud.MusicButton->AddComponent<Image>();
        hud.MusicButtonEnable = MakeSprite("music");
        hud.MusicButtonDisable = MakeSprite("music_off");
        engine.Frame(1.0 / 60);
        EXPECT_FALSE(hud.musicStatus);
        EXPECT_EQ(hudFace.ActiveSprite(), hud.MusicButtonDisable);
        // The toggle starts from what is restored, so its first press turns music back on.
        menu->MusicEnable();
        EXPECT_TRUE(sound->MusicEnabled());
        // Turned on again, with music, so that the third run has something other than the second
        // run's start to restore.
        sound->SetEnableSounds(true);
    }
    {
        // Third run: shows that on is carried over as well as off, and that an old "False" does
        // not stick.
        Engine engine;
        startRun(engine);
        EXPECT_TRUE(SoundManager::Instance()->MusicEnabled());
        EXPECT_TRUE(SoundManager::Instance()->EnableSounds());
    }
    // Comes after the last engine's block, when no store of this test is using the directory any
    // longer.
    std::filesystem::remove_all(dir);
}

}  // namespace
