#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "online/PlayerData.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/templates.h"

namespace game {

// The leaderboard panel's list: rebuilt from the template row for every answer of the
// backend, best score first, then the main menu is told that the board can be opened.
class LeaderboardManager : public engine::Component {
  public:
    enum class Platform { iOS = 0, Android = 1 };

    engine::Ref<engine::GameObject> Parent;  // the list's content element, a child of a scroll view
    // The row: child 1 the rank text, 2 the name, 3 the score; inactive descendants
    // "GooglePlay" and "GameCenter" mark the account's game service.
    engine::TemplateRef Tab;
    // 100 lists every received row; any other value also gathers the first rows into `pd`.
    int32_t SetLeaderboardPlayer = 100;
    Platform RuntimePlatform = Platform::iOS;
    static inline engine::Ref<LeaderboardManager> Instance;
    engine::Ref<engine::GameObject> LeaderBoardPannel;  // shrinks away on closing
    engine::Ref<engine::GameObject> LeaderBoardBg;      // on while the board is open
    // Shown in place of the list while it has no row ("No scores yet").
    engine::Ref<engine::GameObject> NoScoresText;

    // Where "the board can be opened" goes: the main menu's OnLeaderboardReadyToShow, which
    // the scenes set here (the menu sits above this folder). Unset, nobody is told.
    static inline std::function<void()> LeaderboardReadyToShow;

    // The backend's rows for statistic `key` have arrived: the list is rebuilt, then the menu
    // is told.
    void OnLeaderboardReadyEvent(const std::string& key, const std::vector<PlayerData>& value);
    void OpenLeaderBoard();
    // The panel scales to 0 over 0.35 s of game time; then the backdrop goes off.
    void CloseLeaderBoard();
    // Puts the list's content at the layout's first-row offset.
    void Showfromfirst();

    const std::vector<engine::Ref<engine::GameObject>>& Rows() const { return _tabs; }

    const engine::CallTable* Calls() const override;

  protected:
    // Registers as Instance unless a live one is registered already.
    void OnStart() override;

  private:
    void PopulateList(const std::vector<PlayerData>& value);
    void BuildRow(size_t rank, const PlayerData& entry);

    std::vector<engine::Ref<engine::GameObject>> _tabs;
    std::vector<PlayerData> pd;
};

}  // namespace game
