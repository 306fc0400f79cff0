/*
 * Runs a match from choosing the level to paying the player. awake picks the level and finds the
 * partners, start fills the match, and update then works through its numbered steps each frame.
 * GeneralCountPlayers drives the ending: false deaths lower it, and a count of one makes
 * VictoryCheck call GameOver, which others can also reach through endMatch or the named operation.
 * Anything that waits is a routine, so flags such as gameOverRunning_ and isSlowMotion are raised
 * before the first wait to turn away a second call.
 */
#include "match/Qel_GameManager.h"

#include <algorithm>

#include "match/FighterNames.h"
#include "match/GameOverTrophy.h"
#include "navigation/Qel_CameraManager.h"
#include "navigation/Qel_MapManager.h"
#include "navigation/Qel_PathManager.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Qel_WeaponManager.h"
#include "player/Qel_PlayerController.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"
#include "profile/MissionKinds.h"
#include "platform/ui/TextCatalog.h"

namespace {

// Used twice: for the fade before the main scene loads and for the delay before the game-over
// window opens.
constexpr float kFadeSeconds = 0.5f;
constexpr float kSettingsCloseSeconds = 0.25f;
constexpr float kDeadInfoSeconds = 3.0f;
constexpr float kSlowMotionScale = 0.45f;
constexpr int kWinnerCoins = 80;

float frameTime() { return eng::engine().time().deltaTime; }
eng::Random& rng() { return eng::engine().random(); }

void setText(const eng::Ref<eng::Text>& t, std::string s) {
    if (!t) return;
    // The key is emptied first so that the label holds plain text. showNumber skips a write only
    // when it finds the key empty.
    t->setKey({});
    t->text = std::move(s);
}
void setActive(const eng::Ref<eng::Object>& o, bool on) {
    if (o) o->setActive(on);
}
bool shown(const eng::Ref<eng::Object>& o) { return o && o->activeSelf(); }
// setText of a number, formatted only when it or the text on screen changed since it was last given.
void showNumber(const eng::Ref<eng::Text>& t, int n, Qel_GameManager::Shown& last) {
    if (!t) return;
    if (t->key.empty() && t->keyValue.empty() && last.holds(n, 0, t->text)) return;
    setText(t, std::to_string(n));
    last = {n, 0, true, t->text};
}

}  // namespace

void Qel_GameManager::describe(eng::TypeBuilder<Qel_GameManager>& b) {
    using G = Qel_GameManager;
    b.field("GeneralCountPlayers", &G::GeneralCountPlayers)
        .field("AllBots", &G::AllBots)
        .field("AllWeapons", &G::AllWeapons)
        .field("AllLevels", &G::AllLevels)
        .field("Loots", &G::Loots)
        .field("BotObj", &G::BotObj)
        .field("BlackPanel", &G::BlackPanel)
        .field("BluePanel", &G::BluePanel)
        .field("CountKillsText", &G::CountKillsText)
        .field("currentNameLevel", &G::currentNameLevel)
        .field("CountWave", &G::CountWave)
        .field("CountKill", &G::CountKill)
        .field("isPlayerDead", &G::isPlayerDead)
        .field("SessionTime", &G::SessionTime)
        .field("InputPlayer", &G::InputPlayer)
        .field("AllButtonsUi", &G::AllButtonsUi)
        .field("TravelButton", &G::TravelButton)
        .field("TravelButtonHouse", &G::TravelButtonHouse)
        .field("ArrowsPath", &G::ArrowsPath)
        .field("UiTimer", &G::UiTimer)
        .field("AllFlags", &G::AllFlags)
        .field("GeneralCountPlayersText", &G::GeneralCountPlayersText)
        .field("DeadInfoObj", &G::DeadInfoObj)
        .field("GameOverWindow", &G::GameOverWindow)
        .field("SettingWindows", &G::SettingWindows)
        .field("AllHouses", &G::AllHouses)
        .field("Nickname", &G::Nickname)
        .field("Title", &G::Title)
        .field("CountKillsGameOver", &G::CountKillsGameOver)
        .field("NumberTop", &G::NumberTop)
        .field("RewardCoin", &G::RewardCoin)
        .field("VideoRewardedButton", &G::VideoRewardedButton)
        .field("NameLevelTrigger", &G::NameLevelTrigger)
        .field("targetHouse", &G::targetHouse)
        .field("LevelIsCurrent", &G::LevelIsCurrent)
        .field("currentLevels", &G::currentLevels)
        .field("player", &G::player)
        .field("cManager", &G::cManager)
        .field("savePos", &G::savePos)
        .field("mManager", &G::mManager)
        .field("pManager", &G::pManager)
        .field("tManager", &G::tManager)
        .field("isTravel", &G::isTravel)
        .field("isHouse", &G::isHouse)
        .field("isClosed", &G::isClosed)
        .field("isSlowMotion", &G::isSlowMotion)
        .field("isFatic", &G::isFatic)
        .field("isWinner", &G::isWinner)
        .field("isRewarded", &G::isRewarded)
        .field("minutes", &G::minutes)
        .field("seconds", &G::seconds)
        .field("secontToClosed", &G::secontToClosed)
        .field("falseDeadTimer", &G::falseDeadTimer)
        .field("timerFatic", &G::timerFatic)
        .field("objNextClosedZone", &G::objNextClosedZone)
        .field("nameClosedZone", &G::nameClosedZone)
        .field("IsRewardedCoin", &G::IsRewardedCoin)
        .field("allNames", &G::allNames)
        .field("isCloseBoxObj", &G::isCloseBoxObj)
        .operation("Buttons", &G::Buttons)
        .operation("SlowMotion", &G::SlowMotion)
        .operation("TravelButtonDown", &G::TravelButtonDown)
        .operation("TravelHouseButtonDown", &G::TravelHouseButtonDown)
        .operation("isRewardedVideoADS", &G::isRewardedVideoADS)
        .operation("GameOver", &G::GameOver)
        .operation("Travel", &G::Travel)
        .operation("TutorialCloseZone", &G::TutorialCloseZone)
        // The navigator map centres itself in its own start step, so the manager starts after it.
        .startOrder(10);
}

Qel_GameManager::Qel_GameManager()
    : allNames(kFighterNicknames) {
    // Both callbacks keep a plain pointer to this manager, so they may be called only while it is
    // alive.
    reportDeath = [this](eng::Picture flag, std::string nickName) { SpawnDeadInfo(std::move(flag), std::move(nickName)); };
    endMatch = [this] { GameOver(); };
}

// ---- Set-up and start ----

void Qel_GameManager::awake() {
    if (tutorial::finished() && !AllLevels.empty()) {
        int pick = rng().range(0, static_cast<int>(AllLevels.size()));
        setActive(AllLevels[pick], true);
    }
    // Reads back which level is active instead of using pick, so the same code serves a random
    // level and, before the tutorial is finished, the one already active in the scene. If several
    // are active, the last in the list wins.
    for (auto& level : AllLevels)
        if (level && level->activeSelf()) currentLevels = level;
    LevelIsCurrent = currentLevels;
    currentNameLevel = currentLevels ? currentLevels->name() : "";

    player = scene().findWithTag("Player");
    cManager = scene().findComponent<Qel_CameraManager>();
    mManager = scene().findComponent<Qel_MapManager>();
    pManager = scene().findComponent<Qel_PathManager>();
    tManager = scene().findComponent<Qel_TutorialManager>();
    // The fighter and the navigator map hold this match as their partner.
    if (auto* pc = player ? player->getComponent<Qel_PlayerController>() : nullptr) pc->gManager = this;
    if (mManager) mManager->gManager = this;
    // Comes last because it needs both currentLevels and cManager from the lines above, and
    // returns without borders if either is missing.
    NewBorders();
}

void Qel_GameManager::start() {
    RePosMap(currentNameLevel);
    if (tutorial::finished()) {
        SpawnLoot();
        minutes = 2;
    }
    if (tutorial::guidedMatch() && tManager)
        tManager->ShowMessage(eng::tr("tutorial.landed"), 1);
    setText(Nickname, Qel_GlobalData::Nickname);
    Qel_GlobalData::RoundCount += 1;
    Qel_GlobalData::Write(Qel_GlobalData::MissionValue, missions::Play, 1);
}

// ---- Every frame ----

void Qel_GameManager::update() {
    SessionTime += frameTime();                                                     // 1
    // shown reads a button's own flag and not whether its parents are visible, so a button
    // switched on under a hidden parent still brings that parent back.
    if (TravelButton && TravelButton->parent())                                     // 2
        TravelButton->parent()->setActive(shown(TravelButton) || shown(TravelButtonHouse));
    GetArrowCurrentPath();                                                          // 3
    FaticManager();                                                                 // 4
    showNumber(GeneralCountPlayersText, GeneralCountPlayers, playersShown_);        // 5
    // Worked out afresh each frame from the current level's name, so the flag drops by itself once
    // the player is in a level that isn't on the closed list.
    isFatic = std::find(nameClosedZone.begin(), nameClosedZone.end(), currentNameLevel) !=
              nameClosedZone.end();                                                 // 6
    showNumber(CountKillsText, CountKill, killsShown_);                             // 7
    // False deaths and waves wait for a finished tutorial and stop once the match is won or the
    // game-over window is up. The guided match closes its zone at one step only.
    if (tutorial::finished() && !isWinner && !isPlayerDead) {                       // 8
        FalseDeads();
        WaveManager();
    } else if (tutorial::at(tManager.get(), tutorial::NextPoint)) {
        TutorialCloseZone();
    }
    CloseZone(objNextClosedZone);                                                   // 9
    if (isHouse) HoldPlayerInHouse();                                               // 10
    CleanUpBots();                                                                  // 11
    // Placed after step 8 so that a false death that brings the count to 1 ends the match in the
    // same frame. The label, written at step 5, shows that count one frame later.
    VictoryCheck();                                                                 // 12
    TutorialHealHint();                                                             // 13
}

void Qel_GameManager::FalseDeads() {
    // The frame that takes the timer to zero or below only counts down; the death follows on the
    // next one. With 0.01 left and a frame of 0.016 the timer goes to -0.006, and the next call
    // lowers the count and draws a new wait.
    if (falseDeadTimer > 0) {
        falseDeadTimer -= frameTime();
        return;
    }
    falseDeadTimer = static_cast<float>(rng().range(5, 20));
    GeneralCountPlayers -= 1;
    eng::Picture flag;
    // Without flags the entry gets an empty picture. The names need no such test, since the
    // constructor fills them from the shared list.
    if (!AllFlags.empty()) flag = AllFlags[rng().range(0, static_cast<int>(AllFlags.size()))];
    const std::string& name = allNames[rng().range(0, static_cast<int>(allNames.size()))];
    SpawnDeadInfo(flag, name);
}

void Qel_GameManager::HoldPlayerInHouse() {
    eng::log().write("3");
    if (!player || !cManager || !cManager->mainCam) return;
    // Keeps the player inside the camera's visible width. With the camera at 10 and a half width
    // of 5, a player at 15.4 is put back to 15 and one at 4 is moved to 5; y and z stay as they
    // are.
    float camX = cManager->mainCam->object().position().x;
    float half = cManager->mainCam->halfWidth();
    eng::Vec3 p = player->position();
    if (p.x > camX + half) {
        p.x = camX + half;
        player->setPosition(p);
        eng::log().write("2");
    }
    if (p.x < camX - half) {
        p.x = camX - half;
        player->setPosition(p);
        eng::log().write("1");
    }
}

void Qel_GameManager::CleanUpBots() {
    for (size_t i = 0; i < AllBots.size();) {
        // The pointer is taken before the erase, because afterwards AllBots[i] is the next bot.
        // For the same reason i moves on only when nothing was erased. Entries whose bot is
        // already gone are passed over and stay in the list.
        eng::Object* bot = AllBots[i].get();
        if (bot && !bot->activeInScene()) {
            AllBots.erase(AllBots.begin() + static_cast<long>(i));
            // The copied positions follow the order of AllBots, so they no longer match the list
            // after an erase.
            botPositions.invalidate();
            scene().destroy(*bot);
        } else {
            ++i;
        }
    }
}

void Qel_GameManager::VictoryCheck() {
    if (GeneralCountPlayers != 1 || isWinner) return;
    // The winner's flag goes up before the routine starts: its first steps run at once and pay the
    // winner's coins.
    isWinner = true;
    // isWinner lets this happen once per match. GameOver runs up to its first wait before
    // returning, so the match's coins are paid before the win is counted for the missions.
    GameOver();
    Qel_GlobalData::Write(Qel_GlobalData::MissionValue, missions::Win, 1);
}

void Qel_GameManager::TutorialHealHint() {
    if (!tutorial::at(tManager.get(), tutorial::House) || !isHouse || !player) return;
    auto* pc = player->getComponent<Qel_PlayerController>();
    // The hint waits until the player in the house has a weapon and the heal button is switched
    // on. Nothing here hides the hint again or moves the tutorial on.
    if (!pc || !pc->CurrentWeapon || !shown(pc->ButtonHealth)) return;
    if (tManager->OtherObj.size() > 3) setActive(tManager->OtherObj[3], true);
}

// ---- Kill feed, slow motion, buttons ----

void Qel_GameManager::SpawnDeadInfo(eng::Picture flag, std::string nickName) {
    // There is one entry on screen and no queue: a death reported while it is still up is left out
    // of the feed, though the tutorial test below still runs.
    if (DeadInfoObj && !DeadInfoObj->activeSelf()) {
        DeadInfoObj->setActive(true);
        if (auto* entry = DeadInfoObj->child(0)) {
            // Relies on the layout of the entry: under its first child, child 0 carries the flag
            // and child 1 the name. A missing child or component is skipped.
            if (auto* flagObj = entry->child(0))
                if (auto* image = flagObj->getComponent<eng::Image>()) image->picture = flag;
            if (auto* nameObj = entry->child(1))
                if (auto* text = nameObj->getComponent<eng::Text>()) text->text = nickName;
        }
        startRoutine(DeadInfoCorountine());
    }
    // Runs for each reported death while the guided match is at its Basics step. Closing this
    // message is what makes GuidedMatchSteps call GameOver.
    if (tutorial::at(tManager.get(), tutorial::Basics))
        tManager->ShowMessage(eng::tr("tutorial.basics"), 0.01f);
}

eng::Routine Qel_GameManager::DeadInfoCorountine() {
    co_await eng::WaitSeconds{kDeadInfoSeconds};
    setActive(DeadInfoObj, false);
}

void Qel_GameManager::SlowMotion(float time) {
    // A call during a slow motion neither lengthens nor restarts it. The routine raises
    // isSlowMotion before its first wait, so the flag is already set when startRoutine returns.
    if (isSlowMotion) return;
    startRoutine(SlowMotionCorountine(time));
}

eng::Routine Qel_GameManager::SlowMotionCorountine(float time) {
    isSlowMotion = true;
    eng::engine().setTimeScale(kSlowMotionScale);
    // The wait counts game time, which is itself slowed: at a scale of 0.45, a time of 0.9 lasts 2
    // real seconds.
    co_await eng::WaitSeconds{time};
    eng::engine().setTimeScale(1);
    isSlowMotion = false;
}

void Qel_GameManager::Buttons(std::string name) { startRoutine(ButtonsCorountine(std::move(name))); }

// Takes the name by value because the routine outlives the call that started it; the Replay test
// reads it after the wait, when a reference could point to a string that is gone.
eng::Routine Qel_GameManager::ButtonsCorountine(std::string name) {
    if (name == "Main" || name == "Replay") {
        if (BlackPanel) BlackPanel->play("Close");
        // This wait needs a running clock. At a time scale of 0 it would never end, which is why
        // MatchSettings::Menu sets the scale to 1 before asking for "Main".
        co_await eng::WaitSeconds{kFadeSeconds};
        eng::engine().loadScene("Main");
        if (name == "Replay") Qel_GlobalData::isLoading = true;
    } else if (name == "Close setting") {
        if (SettingWindows)
            if (auto* anim = SettingWindows->getComponent<eng::Animator>()) anim->play("Close");
        co_await eng::WaitSeconds{kSettingsCloseSeconds};
        setActive(SettingWindows, false);
    }
}

// ---- Game over and reward ----

void Qel_GameManager::GameOver() { startRoutine(GameOverCorountine()); }

eng::Routine Qel_GameManager::GameOverCorountine() {
    // The window is open, or another routine is already on its way to open it (a player's death that
    // leaves one fighter also meets the victory test on the next frame): pay the match only once.
    if (isPlayerDead || gameOverRunning_) co_return;
    // Covers the time until isPlayerDead is set after the wait below. It isn't lowered again, so a
    // later call can't pay the match a second time.
    gameOverRunning_ = true;
    setActive(InputPlayer, false);
    setActive(AllButtonsUi, false);

    // Copied once so that title, picture and number agree. A count of 11 gives the loss title, 10
    // down to 2 the top-ten title, and 1 or less the winner's.
    int c = GeneralCountPlayers;
    if (c > 10) setText(Title, eng::tr("match.title_loss"));
    else if (c > 1) setText(Title, eng::tr("match.title_top10"));
    else setText(Title, eng::tr("match.title_win"));
    // Its picture goes with the title (found once, the window still being hidden).
    if (auto* trophy = GameOverWindow ? GameOverWindow->getComponentInChildren<GameOverTrophy>(true) : nullptr)
        trophy->Show(c);
    setText(NumberTop, "#" + std::to_string(c));
    setText(CountKillsGameOver, eng::trf("match.kills", CountKill));

    // Each kill adds two coins to the base. With 4 kills and a draw of 6 the match pays 6 + 8 =
    // 14, and IsRewardedCoin becomes 28; a winner with 4 kills gets 80 + 8 = 88, and 176 for the
    // video.
    int a = isWinner ? kWinnerCoins : rng().range(0, 10);
    a = Qel_GlobalData::Sum(a, Qel_GlobalData::Sum(CountKill, CountKill));
    IsRewardedCoin = Qel_GlobalData::Sum(a, a);
    {
        // Kills, experience, level and coins of the match are kept together or not at all.
        Qel_GlobalData::Transaction whole;
        Qel_GlobalData::Add(Qel_GlobalData::LeadboardKills, CountKill);
        Qel_GlobalData::AddMatchExperience(CountKill);
        PayCoins(a);
    }
    setText(RewardCoin, std::to_string(a));

    co_await eng::WaitSeconds{kFadeSeconds};

    setActive(GameOverWindow, true);
    // From here MatchSettings::Open refuses, and the guard at the top turns away further GameOver
    // calls.
    isPlayerDead = true;
    for (auto& bot : AllBots)
        if (bot) scene().destroy(*bot);
    eng::log().write("----------GameOver----------");
}

// Coins of the match into the profile; the coin mission counts them too.
void Qel_GameManager::PayCoins(int coins) {
    // Sits inside the transaction of GameOverCorountine when called from there, and stands alone
    // for the video reward. Either way the balance and the coin mission change together.
    Qel_GlobalData::Transaction whole;
    Qel_GlobalData::Add(Qel_GlobalData::Coin, coins);
    Qel_GlobalData::Add(Qel_GlobalData::MissionValue, missions::Coins, coins);
}

void Qel_GameManager::isRewardedVideoADS() {
    // A second answer for the same match pays nothing. The amount comes from GameOverCorountine,
    // so this belongs after the match has been paid.
    if (isRewarded) return;
    PayCoins(IsRewardedCoin);
    setText(RewardCoin, std::to_string(IsRewardedCoin));
    setActive(VideoRewardedButton, false);
    isRewarded = true;
}

// ---- Camera borders ----

void Qel_GameManager::NewBorders() {
    if (!currentLevels || !cManager) return;
    for (auto& child : currentLevels->children()) {
        // A child of the level counts as an edge exit when at least one of its colliders has a
        // sideways offset; other children are ignored.
        bool counts = false;
        for (auto* col : child->getComponents<eng::Collider>())
            if (col->offset.x != 0) counts = true;
        if (!counts) continue;
        // The first exit found fills slot 0, the left end, and later ones go to slot 1, so the
        // order of the level's children decides the sides. Slot 0 must be empty beforehand, or the
        // first exit lands in slot 1 as well.
        auto& slot = cManager->borders[0] ? cManager->borders[1] : cManager->borders[0];
        slot = child.get();
    }
}

// ---- Partners ----

void Qel_GameManager::RePosMap(const std::string& name) {
    if (mManager) mManager->RePosMap(name);
}

// ---- Steps that come with spawning, the zone, travel and the guidance arrows ----


ENG_REGISTER(Qel_GameManager)
