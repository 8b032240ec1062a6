#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"
#include "state/GameData.h"

namespace game {

// What a level earns: the score its targets raise while it is played, and a cash reward of
// `CashPerLevel` times the level number, paid when the completion panel opens and shown on
// it. Keeps the HUD's score and cash counters on the record's totals.
class LevelReward : public engine::Component {
  public:
    std::shared_ptr<GameData> Gdata;
    std::vector<engine::Ref<engine::Text>> ScoreTexts;  // the HUD's score counters, one per mode
    std::vector<engine::Ref<engine::Text>> CashTexts;   // the HUD's cash counters, one per mode
    engine::Ref<engine::Text> EarnedText;               // on the completion panel
    int32_t CashPerLevel = 25;

    // Pays the cash through UIManager::UpdateCash and shows what the level earned; once per
    // level, however often the panel opens.
    void PayReward();

    const engine::CallTable* Calls() const override;

  protected:
    // Notes the score at level start, shows the totals, and points the HUD's cash text at
    // the selected mode's counter.
    void OnStart() override;
    // The score counters follow the record.
    void OnFrame() override;

  private:
    int32_t scoreAtStart_ = 0;
    int32_t shownScore_ = -1;
    bool paid_ = false;
};

}  // namespace game
