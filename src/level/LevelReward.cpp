/*
 * Mirrors the shared record's score and cash on the HUD's labels and pays the level's cash once.
 * The score at level start is kept as a baseline, so the completion line can show only what this
 * level added.
 */
#include "level/LevelReward.h"

#include <string>

#include "level/UIManager.h"
#include "state/GameManager.h"

namespace game {

using namespace engine;

namespace {

void ShowAll(const std::vector<Ref<Text>>& texts, const std::string& shown) {
    for (const Ref<Text>& text : texts)
        if (Text* label = text.Get()) label->text = shown;
}

}  // namespace

void LevelReward::OnStart() {
    if (!Gdata) return;
    scoreAtStart_ = Gdata->TotalScores;
    ShowAll(CashTexts, std::to_string(Gdata->Cash));
    GameManager* manager = GameManager::Instance.Get();
    UIManager* hud = UIManager::Instance.Get();
    // Without a manager the first mode's counter is used; a mode of 0 wraps past the bound and
    // leaves the HUD's label alone.
    const size_t mode = manager ? static_cast<size_t>(manager->SelectedMode - 1) : 0;
    if (hud && mode < CashTexts.size()) hud->Cashtxt = CashTexts[mode];
}

void LevelReward::OnFrame() {
    // The shown score starts at -1, so the first frame writes the counters even when the total is
    // 0.
    if (!Gdata || Gdata->TotalScores == shownScore_) return;
    shownScore_ = Gdata->TotalScores;
    ShowAll(ScoreTexts, "SCORE " + std::to_string(shownScore_));
}

void LevelReward::PayReward() {
    if (paid_ || !Gdata) return;
    paid_ = true;
    GameManager* manager = GameManager::Instance.Get();
    // At 25 cash per level, level 4 pays 100.
    const int32_t cash = CashPerLevel * (manager ? manager->SelectedLevel : 1);
    if (UIManager* hud = UIManager::Instance.Get()) hud->UpdateCash(cash);
    if (Text* earned = EarnedText.Get())
        earned->text = "+" + std::to_string(Gdata->TotalScores - scoreAtStart_) + " SCORE   +" +
                       std::to_string(cash) + " CASH";
}

const CallTable* LevelReward::Calls() const {
    static const CallTable table = CallTable::Of<LevelReward>({
        {"PayReward", &LevelReward::PayReward},
    });
    return &table;
}

}  // namespace game
