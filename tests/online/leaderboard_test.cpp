/*
 * Checks how LeaderboardManager turns a leaderboard answer into rows under a scroll view, and what
 * it does on an empty answer, an error or an answer that comes too late. The fixture's constructor
 * builds the scene and plays the login through, so each test begins with one query waiting. A test
 * then answers or fails the latest request by hand, runs frames, and reads the rows, the log, the
 * ready flag and menuTold. A request has to be sent before backend->Last can find it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/vertical_layout.h"

using namespace online::testing;

namespace {

// A scroll view of 400 x 200 over the list's content, the board on it with a row template
// whose rank reads "TOP" and whose marks lie a level down, and a logged-in manager whose
// leaderboard query waits for its answer.
class LeaderboardTest : public OnlineTest {
  protected:
    // OnlineTest's constructor has already run Reset here, so the LeaderboardReadyToShow callback
    // set below isn't wiped. The board and its template are in place before Start runs the first
    // frame, and the login and the statistics request are answered in turn to bring the manager to
    // its leaderboard query.
    LeaderboardTest() {
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
        GameObject& viewObject = engine.CreateObject("List", &canvas);
        viewObject.AddComponent<UIRect>().sizeDelta = {400, 200};
        view = &viewObject.AddComponent<ScrollView>();
        GameObject& content = engine.CreateObject("Parent", &viewObject);
        auto& rect = content.AddComponent<UIRect>();
        // Anchored along the top edge with the pivot at the top middle, the content grows
        // downwards as rows are added; the second row is therefore expected at y -40.
        rect.SetAnchors({0, 1}, {1, 1});
        rect.pivot = {0.5f, 1};
        content.AddComponent<VerticalLayout>();
        view->content = Ref<UIRect>(rect);
        engine.GetTemplates().Register("TestTab", [](Engine& e) {
            GameObject& row = e.CreateObject("Tab");
            // The template is left inactive, doubled in size and turned by 30 degrees, so the
            // later checks for an active row with scale 1 and no rotation hold only if the board
            // resets all three.
            row.SetActive(false);
            row.AddComponent<UIRect>().sizeDelta = {0, 40};
            row.SetLocalScale({2, 2, 2});
            row.SetLocalEulerAngles({0, 0, 30});
            // Plate takes child index 0, which puts Rank, Name and Score at 1, 2 and 3, the
            // indexes TextOf is called with.
            e.CreateObject("Plate", &row);
            for (const char* name : {"Rank", "Name", "Score"}) {
                GameObject& text = e.CreateObject(name, &row);
                text.AddComponent<Text>().text = name == std::string("Rank") ? "TOP" : "";
            }
            GameObject& marks = e.CreateObject("Marks", &row);
            e.CreateObject("GooglePlay", &marks).SetActive(false);
            e.CreateObject("GameCenter", &marks).SetActive(false);
            return &row;
        });
        GameObject& boardObject = engine.CreateObject("LeaderboardManager");
        board = &boardObject.AddComponent<LeaderboardManager>();
        board->Parent = Ref<GameObject>(content);
        board->Tab = {"TestTab"};
        LeaderboardManager::LeaderboardReadyToShow = [this] { ++menuTold; };
        Start({.pc = true});
        LogIn("login/custom-id", false);
        backend->Done(backend->Last("statistics"));
        Step();
    }

    void Answer(std::vector<LeaderboardEntry> entries) {
        backend->Board(backend->Last("leaderboard"), std::move(entries));
        Step();
    }
    static std::string TextOf(const Ref<GameObject>& row, size_t child) {
        return row->Child(child)->GetComponent<Text>()->text;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Ref<GameObject>& row : board->Rows()) names.push_back(TextOf(row, 2));
        return names;
    }

    ScrollView* view = nullptr;
    LeaderboardManager* board = nullptr;
    int menuTold = 0;
};

// The first field is 0 in each entry, so ranks such as 5 and 6 can only come from a row's place in
// the sorted list.
LeaderboardEntry Entry(const std::string& name, int32_t score, const std::string& origin = "") {
    return {0, score, name, "id-" + name, origin};
}

}  // namespace

TEST_F(LeaderboardTest, RowsGoBestFirstWithTiesInTheServersOrderAndTheTemplatesTopFourRanks) {
    EXPECT_EQ(LeaderboardManager::Instance.Get(), board) << "registered on its first frame";
    const LeaderboardQuery& query = backend->Last("leaderboard").query;
    EXPECT_EQ(query.statistic, "TotalScore");
    EXPECT_EQ(query.startPosition, 0);
    EXPECT_EQ(query.maxResults, 100);
    EXPECT_TRUE(query.showDisplayName);
    EXPECT_TRUE(query.showOrigination);

    // Sorted by score this is Ann 50, Bo 50, the nameless entry 30, Di 30, Cy 10, Ed 5: Ann was
    // sent before Bo and the nameless entry before Di, so the ties keep that order.
    Answer({Entry("Cy", 10), Entry("Ann", 50, "GooglePlay"), Entry("", 30, "GameCenter"),
            Entry("Bo", 50, "CustomId"), Entry("Di", 30), Entry("Ed", 5)});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bo", "NO NAME", "Di", "Cy", "Ed"}));
    const std::vector<Ref<GameObject>>& rows = board->Rows();
    std::vector<std::string> ranks, scores;
    for (const Ref<GameObject>& row : rows) {
        ranks.push_back(TextOf(row, 1));
        scores.push_back(TextOf(row, 3));
    }
    // The first four rows keep the template's own text; from the fifth on the board writes the
    // index plus one.
    EXPECT_EQ(ranks, (std::vector<std::string>{"TOP", "TOP", "TOP", "TOP", "5", "6"}));
    EXPECT_EQ(scores, (std::vector<std::string>{"50", "50", "30", "30", "10", "5"}));
    auto mark = [&](size_t row, const char* name) {
        return rows[row]->FindChild(std::string("Marks/") + name)->ActiveSelf();
    };
    EXPECT_TRUE(mark(0, "GooglePlay"));
    EXPECT_FALSE(mark(0, "GameCenter"));
    EXPECT_TRUE(mark(2, "GameCenter"));
    EXPECT_FALSE(mark(2, "GooglePlay"));
    for (const char* name : {"GooglePlay", "GameCenter"}) EXPECT_FALSE(mark(1, name));
    for (const Ref<GameObject>& row : rows) {
        EXPECT_TRUE(row->ActiveInHierarchy());
        EXPECT_EQ(row->Parent(), board->Parent.Get());
        EXPECT_EQ(row->LocalScale(), (Vector3{1, 1, 1}));
        // For a rotation w is the cosine of half the angle: the template's 30 degrees would give
        // about 0.966.
        EXPECT_NEAR(row->LocalRotation().w, 1, 1e-6);
    }
    EXPECT_EQ(log.Count("Leader Board Ready to Show Event Calling"), 1);
    EXPECT_FALSE(log.Contains("Setting Player Data"));
    EXPECT_EQ(menuTold, 1);
    EXPECT_TRUE(manager->IsLeaderboardReady());
}

TEST_F(LeaderboardTest, EveryAnswerRebuildsTheListAndAnEmptyOneStillMakesTheBoardUsable) {
    GameObject& noScores = engine.CreateObject("NoScoresText");
    board->NoScoresText = Ref<GameObject>(noScores);
    Answer({Entry("Ann", 3), Entry("Bo", 2)});
    EXPECT_FALSE(noScores.ActiveSelf()) << "over a list with rows";
    // A copy of the references, taken because the board's own list changes with the next answer; a
    // Ref reads as false once its object is destroyed.
    const std::vector<Ref<GameObject>> old = board->Rows();
    manager->GetLeaderboard("TotalScore");
    EXPECT_FALSE(manager->IsLeaderboardReady()) << "while the query runs";
    Answer({Entry("Cy", 9)});
    EXPECT_EQ(Names(), std::vector<std::string>{"Cy"});
    for (const Ref<GameObject>& row : old) EXPECT_FALSE(row) << "old rows are destroyed";
    EXPECT_EQ(board->Parent->ChildCount(), 1u);

    manager->GetLeaderboard("TotalScore");
    Answer({});
    EXPECT_TRUE(board->Rows().empty());
    EXPECT_EQ(board->Parent->ChildCount(), 0u);
    EXPECT_TRUE(noScores.ActiveSelf()) << "an empty board says so";
    // Three answers came, with two rows, one and none, and each of them told the menu.
    EXPECT_EQ(menuTold, 3);
    EXPECT_TRUE(manager->IsLeaderboardReady());
}

TEST_F(LeaderboardTest, AHundredEntriesMakeAHundredRowsStackedAndScrolledToTheStartPosition) {
    // The names are the sending order, so within a tie they must rise. Even i give scores 0 to 20
    // and odd i 0 to 40, which makes ties of 27, 26 and 27 entries for 0, 10 and 20.
    std::vector<LeaderboardEntry> entries;
    // Runs of equal scores, too long for a sort that only keeps short runs in order.
    for (int i = 0; i < 100; ++i)
        entries.push_back(Entry(std::to_string(i), i % 2 ? 10 * (i % 5) : 10 * (i % 3)));
    Answer(entries);
    ASSERT_EQ(board->Rows().size(), 100u);
    for (size_t i = 1; i < 100; ++i) {
        const int previous = std::stoi(TextOf(board->Rows()[i - 1], 3));
        const int score = std::stoi(TextOf(board->Rows()[i], 3));
        ASSERT_GE(previous, score);
        if (previous == score) {
            ASSERT_LT(std::stoi(Names()[i - 1]), std::stoi(Names()[i])) << "row " << i + 1;
        }
    }
    EXPECT_EQ(TextOf(board->Rows()[99], 1), "100");
    // A hundred rows of 40 each.
    EXPECT_EQ(board->Parent->GetComponent<UIRect>()->sizeDelta.y, 4000);
    EXPECT_EQ(board->Rows()[1]->GetComponent<UIRect>()->AnchoredPosition().y, -40);
    EXPECT_EQ(view->NormalizedPosition().x, 0);
    EXPECT_EQ(view->NormalizedPosition().y, 0);
    EXPECT_EQ(backend->Count("leaderboard"), 1u);
}

TEST_F(LeaderboardTest, OtherListModeStillShowsEveryRowAndLogsEachOne) {
    board->SetLeaderboardPlayer = 1;
    Answer({Entry("Ann", 3), Entry("Bo", 2), Entry("Cy", 1)});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(log.Count("Setting Player Data"), 3);
}

TEST_F(LeaderboardTest, QueryErrorKeepsTheRowsAndLogsTheErrorText) {
    Answer({Entry("Ann", 3)});
    // Sending the query clears the ready flag and the failure doesn't set it again, while the rows
    // and the count of 1 remain from the first answer.
    manager->GetLeaderboard("TotalScore");
    backend->Fail(backend->Last("leaderboard"), {"InternalError", "oops", "leaderboard report"});
    Step();
    EXPECT_EQ(log.Count("LeaderBoard Failed"), 1);
    EXPECT_EQ(log.Count("leaderboard report"), 1);
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(menuTold, 1);
    EXPECT_FALSE(manager->IsLeaderboardReady());
}

TEST_F(LeaderboardTest, AnswerAfterTheBoardOrTheManagerHasGoneIsDropped) {
    struct Case {
        const char* what;
        bool boardGoes, managerGoes;
    };
    for (const Case c : {Case{"the board", true, false}, Case{"the manager", false, true},
                         Case{"the whole scene", true, true}}) {
        SCOPED_TRACE(c.what);
        manager->GetLeaderboard("TotalScore");
        // The request is held by the backend, an engine service, so it can still be answered after
        // the objects that asked are gone.
        FakeBackendClient::Request& query = backend->Last("leaderboard");
        if (c.boardGoes && c.managerGoes) {
            engine.UnloadSceneObjects();
        } else {
            if (c.boardGoes) Destroy(board->Owner());
            if (c.managerGoes) Destroy(manager->Owner());
        }
        Step();
        backend->Board(query, {Entry("Ann", 3)});
        const int toldBefore = menuTold;
        Step(2);
        EXPECT_EQ(menuTold, toldBefore);
        if (!c.managerGoes) {
            EXPECT_FALSE(manager->IsLeaderboardReady());
        }
        EXPECT_FALSE(log.Contains("Leader Board Ready to Show Event Calling"));
        if (c.managerGoes) break;
        // The next case on a fresh board.
        auto& again = engine.CreateObject("LeaderboardManager").AddComponent<LeaderboardManager>();
        again.Tab = {"TestTab"};
        board = &again;
        Step();
    }
}

TEST_F(LeaderboardTest, ClosingShrinksThePanelThenSwitchesItsBackdropOff) {
    GameObject& backdrop = engine.CreateObject("LeaderBoardBg");
    GameObject& panel = engine.CreateObject("LeaderBoardPannel", &backdrop);
    backdrop.SetActive(false);
    board->LeaderBoardBg = Ref<GameObject>(backdrop);
    board->LeaderBoardPannel = Ref<GameObject>(panel);
    board->CallByName("OpenLeaderBoard");
    EXPECT_TRUE(backdrop.ActiveSelf());
    board->CallByName("CloseLeaderBoard");
    Step(18);  // 0.3 s: InOutBack swings below 0 near its end, the backdrop stays
    EXPECT_TRUE(backdrop.ActiveSelf());
    EXPECT_NE(panel.LocalScale().x, 0);
    // 22 frames in all, about 0.37 s: the shrinking ends somewhere after 0.3 s, and only then is
    // the backdrop switched off.
    Step(4);
    EXPECT_FALSE(backdrop.ActiveSelf());
    EXPECT_EQ(panel.LocalScale(), (Vector3{0, 0, 0}));

    // Three different values show that Showfromfirst replaces y alone and leaves x and z.
    board->Parent->SetLocalPosition({5, 7, 9});
    board->CallByName("Showfromfirst");
    EXPECT_EQ(board->Parent->LocalPosition(), (Vector3{5, -2360.596f, 9}));
}
