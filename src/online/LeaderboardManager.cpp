/*
 * Turns each batch of leaderboard rows into row objects under the list's content element. A ready
 * event first removes the rows of the previous batch, then sorts, builds, lays out and scrolls the
 * new ones, and only then calls the ready callback, so the callback finds a finished list. The
 * built rows are held in `_tabs`, which the next rebuild relies on to remove them. Opening and
 * closing touch only the backdrop and the panel and leave the rows as they are.
 */
#include "online/LeaderboardManager.h"

#include <algorithm>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {

// Where the designer's layout shows the list's first row.
constexpr float kFirstRowContentY = -2360.596f;

// Null when the child is absent or has no text, so callers skip that column instead of failing.
Text* TextOfChild(GameObject& row, size_t index) {
    GameObject* child = row.Child(index);
    return child ? child->GetComponent<Text>() : nullptr;
}

// Searches depth first: a child's whole subtree is tried before its next sibling, and the root's
// own name is not tested.
GameObject* FindDescendant(GameObject& root, std::string_view name) {
    for (GameObject* child : root.Children()) {
        if (!child->IsAlive()) continue;
        if (child->Name() == name) return child;
        if (GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

void SwitchOn(GameObject& row, std::string_view mark) {
    if (GameObject* found = FindDescendant(row, mark)) found->SetActive(true);
}

}  // namespace

void LeaderboardManager::OnStart() {
    SharedInstanceRule::FirstLiveOneWins(Instance, *this);
}

// The key is ignored: rows of whichever statistic arrives replace the list.
void LeaderboardManager::OnLeaderboardReadyEvent(const std::string&,
                                                 const std::vector<PlayerData>& value) {
    Log::Info("Leader Board Ready to Show Event Calling");
    PopulateList(value);
    if (LeaderboardReadyToShow) LeaderboardReadyToShow();
}

void LeaderboardManager::PopulateList(const std::vector<PlayerData>& value) {
    // At once, not at the frame's end: the new list is laid out and scrolled below.
    for (const Ref<GameObject>& row : _tabs)
        if (GameObject* object = row.Get()) DestroyImmediate(*object);
    _tabs.clear();

    // The input is const, so a copy is sorted. The stable sort keeps equal scores in the order
    // received: scores 5, 9, 5 become 9, the first 5, the second 5, with ranks 1, 2 and 3.
    std::vector<PlayerData> sorted = value;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PlayerData& a, const PlayerData& b) { return a.Score > b.Score; });
    if (SetLeaderboardPlayer != 100) {
        pd.clear();
        for (size_t i = 0; i < sorted.size() && i <= static_cast<size_t>(SetLeaderboardPlayer); ++i)
            pd.push_back(sorted[i]);
    }
    for (size_t i = 0; i < sorted.size(); ++i) {
        BuildRow(i + 1, sorted[i]);
        if (SetLeaderboardPlayer != 100) Log::Info("Setting Player Data");
    }
    // Counts rows really built, not rows received, so the text also shows when no row could be
    // created.
    if (GameObject* empty = NoScoresText.Get()) empty->SetActive(_tabs.empty());

    GameObject* content = Parent.Get();
    if (!content) return;
    if (auto* layout = content->GetComponent<VerticalLayout>()) layout->Arrange();
    if (GameObject* holder = content->Parent())
        if (auto* view = holder->GetComponent<ScrollView>()) view->SetNormalizedPosition({0, 0});
}

// Rank is the place in the sorted list, starting at 1, so a row that cannot be created leaves the
// later ranks unchanged. Rank 5 is the first whose number is written.
void LeaderboardManager::BuildRow(size_t rank, const PlayerData& entry) {
    GameObject* content = Parent.Get();
    if (!content) return;
    GameObject* row = Instantiate(Tab, {}, Quaternion::Identity());
    if (!row) return;
    // The template's first four rows carry their own rank content (medals).
    if (rank > 4)
        if (Text* text = TextOfChild(*row, 1)) text->text = std::to_string(rank);
    if (Text* text = TextOfChild(*row, 2))
        text->text = entry.DisplayName.empty() ? "NO NAME" : entry.DisplayName;
    if (Text* text = TextOfChild(*row, 3)) text->text = std::to_string(entry.Score);
    // For another origination neither mark is switched on.
    if (entry.origination == "GooglePlay")
        SwitchOn(*row, "GooglePlay");
    else if (entry.origination == "GameCenter")
        SwitchOn(*row, "GameCenter");
    row->SetParent(content, false);
    row->SetLocalScale({1, 1, 1});
    row->SetLocalRotation(Quaternion::Identity());
    // The template is built switched off so that nothing of it wakes before it is filled in.
    row->SetActive(true);
    _tabs.push_back(Ref<GameObject>(*row));
}

void LeaderboardManager::OpenLeaderBoard() {
    if (GameObject* backdrop = LeaderBoardBg.Get()) backdrop->SetActive(true);
}

void LeaderboardManager::CloseLeaderBoard() {
    // Looks the backdrop up when it runs, since the object may be gone by the time the tween ends.
    auto backdropOff = [this] {
        if (GameObject* backdrop = LeaderBoardBg.Get()) backdrop->SetActive(false);
    };
    GameObject* panel = LeaderBoardPannel.Get();
    // Without a panel to shrink the board still closes.
    if (!panel) return backdropOff();
    // This easing overshoots at both ends, so the panel swells a little before it shrinks.
    Tween::Scale(*this, *panel, 0, 0.35f).SetEase(Ease::InOutBack).OnComplete(backdropOff);
}

void LeaderboardManager::Showfromfirst() {
    GameObject* content = Parent.Get();
    if (!content) return;
    // Only y changes; x and z keep their current values.
    Vector3 at = content->LocalPosition();
    content->SetLocalPosition({at.x, kFirstRowContentY, at.z});
}

const CallTable* LeaderboardManager::Calls() const {
    // Static, so the returned pointer stays valid after the call.
    static const CallTable table = CallTable::Of<LeaderboardManager>({
        {"OpenLeaderBoard", &LeaderboardManager::OpenLeaderBoard},
        {"CloseLeaderBoard", &LeaderboardManager::CloseLeaderBoard},
        {"Showfromfirst", &LeaderboardManager::Showfromfirst},
    });
    return &table;
}

}  // namespace game
