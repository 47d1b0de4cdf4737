// Hit testing, pointer routing, button listeners and text fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// Canvas units are window units here (scale 1, 800 x 600), y up from the bottom-left.
struct UIFixture : ::testing::Test {
    World w;
    const Vec2 window{800, 600};
    Canvas* canvas = nullptr;
    UISystem* ui = nullptr;

    void SetUp() override {
        canvas = makeCanvas(0);
        ui = &UISystem::ensure(w);
        ui->setWindowSize(window);
    }
    Canvas* makeCanvas(int order) {
        auto* c = w.createObject("Canvas")->addComponent<Canvas>();
        c->scaleWithScreen = false;
        c->sortingOrder = order;
        return c;
    }
    // A widget given by its bottom-left corner and size in canvas units.
    Image* box(const char* name, float x, float y, float wd, float h, GameObject* parent = nullptr) {
        GameObject* o = w.createObject(name, parent ? parent : &canvas->gameObject());
        UIRect& r = UIRect::of(*o);
        // With both anchors and the pivot at zero, anchoredPosition is the offset between the two
        // bottom-left corners and sizeDelta is the full size.
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = {x, y};
        r.sizeDelta = {wd, h};  // a child's corner is relative to its parent's
        return o->addComponent<Image>();
    }
    // Keeps the order raycastAll gives, topmost first, so a test can check stacking and hits with
    // one comparison.
    std::vector<std::string> namesAt(Vec2 screen) {
        std::vector<Graphic*> hits;
        ui->raycastAll(screen, hits);
        std::vector<std::string> names;
        for (Graphic* g : hits) names.push_back(g->gameObject().name());
        return names;
    }
    // Screen points have y down: canvas (x, y) is screen (x, 600 - y).
    Vec2 at(float x, float y) const { return {x, window.y - y}; }
    // A press and its release at one point, as two calls. The first two flags mark a pointer that
    // is down and has just gone down, the third one that has just been lifted.
    void tap(Vec2 p) {
        ui->handlePointer(p, true, true, false, false);
        ui->handlePointer(p, false, false, true, false);
    }
};

TEST_F(UIFixture, HitsListTopFirstAndSkipInactiveAndNonTargets) {
    // On both axes Back covers 0 to 400, Front 100 to 300 and Child 10 to 60. So (120, 120) lies
    // in Front and Back but outside Child, and (20, 20) in Child and Back but outside Front.
    Image* back = box("Back", 0, 0, 400, 400);
    Image* front = box("Front", 100, 100, 200, 200);         // a later sibling draws on top
    box("Child", 10, 10, 50, 50, &back->gameObject());     // children draw above their parent...
    // ...but below a later sibling of that parent.
    EXPECT_EQ(namesAt(at(120, 120)), (std::vector<std::string>{"Front", "Back"}));
    EXPECT_EQ(namesAt(at(20, 20)), (std::vector<std::string>{"Child", "Back"}));
    EXPECT_TRUE(namesAt(at(500, 500)).empty());

    front->raycastTarget = false;
    EXPECT_EQ(namesAt(at(120, 120)), (std::vector<std::string>{"Back"}));
    front->raycastTarget = true;
    front->gameObject().setActive(false);
    EXPECT_EQ(namesAt(at(120, 120)), (std::vector<std::string>{"Back"}));
    // Disabling the Image takes out that one widget while its object stays active, so the child
    // can still be hit. Deactivating the object, further down, takes the child out too.
    back->setEnabled(false);
    EXPECT_EQ(namesAt(at(20, 20)), (std::vector<std::string>{"Child"}));
    // An inactive parent hides its whole subtree.
    back->gameObject().setActive(false);
    EXPECT_TRUE(namesAt(at(20, 20)).empty());
}

TEST_F(UIFixture, HigherSortingOrderCanvasIsHitFirst) {
    box("Low", 0, 0, 100, 100);
    Canvas* top = makeCanvas(5);
    GameObject* o = w.createObject("High", &top->gameObject());
    // Without margins the widget fills its canvas, so it surely covers the point tested.
    UIRect::of(*o).stretch();
    o->addComponent<Image>();
    EXPECT_EQ(namesAt(at(50, 50)), (std::vector<std::string>{"High", "Low"}));
}

TEST_F(UIFixture, PressAndReleaseOverTheSameButtonClicks) {
    Image* img = box("Button", 100, 100, 200, 100);
    auto* b = img->gameObject().addComponent<Button>();
    // The label spans 120 to 170 on both axes of the canvas, so the tap at (130, 130) lands on it
    // first. It has no Button of its own, and the press has to find the one on its parent.
    box("Label", 20, 20, 50, 50, &img->gameObject());  // a press on a child reaches the button
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });

    tap(at(130, 130));
    EXPECT_EQ(clicks, 1);
    // Pressing on it and releasing elsewhere is a cancel.
    ui->handlePointer(at(150, 150), true, true, false, false);
    // The state changes on the press itself, while onClick waits for the release.
    EXPECT_EQ(b->state(), Button::State::Pressed);
    ui->handlePointer(at(700, 500), false, false, true, false);
    EXPECT_EQ(clicks, 1);
    // Released over it after pressing elsewhere: not a press of this button either.
    ui->handlePointer(at(700, 500), true, true, false, false);
    ui->handlePointer(at(150, 150), false, false, true, false);
    EXPECT_EQ(clicks, 1);
    // Setting the flag is enough: the tap that follows adds no click, and the state reads
    // Disabled.
    b->interactable = false;
    tap(at(150, 150));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->state(), Button::State::Disabled);
}

TEST_F(UIFixture, APressThatStartsOnAWidgetBelongsToTheUIUntilReleased) {
    Image* img = box("Play", 100, 100, 200, 100);
    auto* b = img->gameObject().addComponent<Button>();
    // The press hides the menu, as a play button does.
    b->onClick.addListener([&] { img->gameObject().setActive(false); });
    // The widget is hidden in the middle of the release, so a plain hit test afterwards would find
    // nothing there. The UI therefore has to remember where the press began and hold the pointer
    // through the release; the idle call after it lets go.
    ui->handlePointer(at(150, 150), true, true, false, false);
    EXPECT_TRUE(ui->pointerOverWidget());
    ui->handlePointer(at(150, 150), false, false, true, false);
    EXPECT_FALSE(img->gameObject().activeSelf());
    EXPECT_TRUE(ui->pointerOverWidget()) << "the release that clicked must not reach the world";
    ui->handlePointer(at(150, 150), false, false, false, false);
    EXPECT_FALSE(ui->pointerOverWidget());
    // The same point again, but the image is inactive now, so this press belongs to the world from
    // its start.
    ui->handlePointer(at(150, 150), true, true, false, false);
    EXPECT_FALSE(ui->pointerOverWidget());
}

TEST_F(UIFixture, ButtonStatesShowOnTheImage) {
    Image* img = box("Button", 0, 0, 100, 100);
    img->sprite = {"sprites/disc"};
    auto* b = img->gameObject().addComponent<Button>();
    b->pressedSprite = {"sprites/ring"};
    b->disabledSprite = {"sprites/square"};
    ui->handlePointer(at(50, 50), true, true, false, false);
    // No world frame runs in this test, so the state is put on the image by hand after each
    // change.
    b->applyState();
    EXPECT_EQ(img->overrideSprite.path, "sprites/ring");
    EXPECT_EQ(img->tint, b->pressedColor);
    ui->handlePointer(at(50, 50), false, false, true, false);
    b->applyState();
    EXPECT_EQ(b->state(), Button::State::Selected);  // a finger lifted leaves it selected, not hovered
    // Selected has no sprite of its own here, so the override is cleared and the image is back to
    // its own disc.
    EXPECT_TRUE(img->overrideSprite.empty());
    b->interactable = false;
    b->applyState();
    EXPECT_EQ(img->overrideSprite.path, "sprites/square");
    EXPECT_EQ(img->tint, b->disabledColor);
}

// invoke walks a copy of the listeners taken when it starts. B still runs although A has just
// removed it, and C waits for the next call.
TEST(UIEvent, ListenersChangedDuringAnInvocationTakeEffectNextTime) {
    UIEvent<> ev;
    std::vector<std::string> log;
    // The ids are declared ahead of the listeners because A captures them by reference. They get
    // their values when addListener returns, before invoke reads them.
    int idA = 0, idB = 0;
    // A removes itself and B and adds C, all while the event runs.
    idA = ev.addListener([&] {
        log.push_back("A");
        ev.removeListener(idA);
        ev.removeListener(idB);
        ev.addListener([&] { log.push_back("C"); });
    });
    idB = ev.addListener([&] { log.push_back("B"); });
    ev.invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));  // this invocation walks its copy
    log.clear();
    ev.invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"C"}));
    // Of three listeners added and two removed, C is left. Removing A a second time finds nothing
    // and returns false.
    EXPECT_EQ(ev.listenerCount(), 1u);
    EXPECT_FALSE(ev.removeListener(idA));
}

TEST_F(UIFixture, ButtonListenersRemovedDuringAPressAreSafe) {
    Image* img = box("Button", 0, 0, 100, 100);
    auto* b = img->gameObject().addComponent<Button>();
    int a = 0, c = 0;
    int idA = 0;
    idA = b->onClick.addListener([&] {
        ++a;
        // The listener takes itself off while it is being called, so its captures must last until
        // the call returns. The copy that invoke walks keeps them alive.
        b->onClick.removeListener(idA);
        b->onClick.addListener([&] { ++c; });
    });
    tap(at(50, 50));
    tap(at(50, 50));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 1);  // added during the first press, ran on the second
}

// ---- input fields

struct FieldFixture : UIFixture {
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes;
    void SetUp() override {
        // The base set-up has to come first, since box() hangs the field on the canvas made there.
        UIFixture::SetUp();
        // The field covers x 100 to 400 and y 100 to 160, so the taps at (150, 120) fall on it and
        // the one at (700, 500) misses.
        Image* bg = box("Field", 100, 100, 300, 60);
        field = bg->gameObject().addComponent<InputField>();
        GameObject* t = w.createObject("Text", &bg->gameObject());
        UIRect::of(*t).stretch();
        label = t->addComponent<Text>();
        GameObject* p = w.createObject("Placeholder", &bg->gameObject());
        UIRect::of(*p).stretch();
        placeholder = p->addComponent<Text>();
        placeholder->text = "Name";
        field->textComponent = label;
        field->placeholder = placeholder;
        // Records the whole text after each change, so a test can check the number of reports as
        // well as their content.
        field->onValueChanged.addListener([&](const std::string& s) { changes.push_back(s); });
    }
};

TEST_F(FieldFixture, BackspaceRemovesWholeCodePoints) {
    field->insert("Zoë");            // 2-byte ë
    field->insert("日本");           // 3-byte characters
    field->insert("\xF0\x9F\x99\x82");  // a 4-byte emoji
    EXPECT_EQ(field->text(), "Zoë日本\xF0\x9F\x99\x82");
    field->backspace();
    EXPECT_EQ(field->text(), "Zoë日本");
    field->backspace();
    EXPECT_EQ(field->text(), "Zoë日");
    // The first of these removes 日 with its three bytes and the second ë with its two, which
    // leaves "Zo".
    field->backspace();
    field->backspace();
    EXPECT_EQ(field->text(), "Zo");
    field->backspace();
    field->backspace();
    field->backspace();  // nothing left: no change reported
    EXPECT_EQ(field->text(), "");
    // There are nine reports: three inserts and six of the seven backspaces. The last backspace
    // met an empty text.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zoë日本", "Zoë日本\xF0\x9F\x99\x82", "Zoë日本", "Zoë日",
                                                 "Zoë", "Zo", "Z", ""}));
}

TEST_F(FieldFixture, LimitCountsCodePointsNotBytes) {
    field->characterLimit = 4;
    field->insert("ééé");
    // Three code points are in already, so there is room for one: 日 goes in and the other two are
    // dropped. An insert that is too long is cut, not refused.
    field->insert("日本語");
    EXPECT_EQ(field->text(), "ééé日");
    field->insert("x");
    EXPECT_EQ(changes.size(), 2u);  // the full field took nothing more and reported nothing
    // The limit holds for text set from code too: seven characters are cut to four.
    field->setText("ñññññññ");
    EXPECT_EQ(field->text(), "ññññ");
}

TEST_F(FieldFixture, TapFocusesTypingEditsAndATapElsewhereEndsTheEdit) {
    std::vector<std::string> ended;
    field->onEndEdit.addListener([&](const std::string& s) { ended.push_back(s); });
    // Text typed with no field focused is dropped, not kept for the next focus: it is absent from
    // the "Åa" checked below.
    ui->handleTyping("ignored", 0, false);  // nothing focused yet
    tap(at(150, 120));
    ASSERT_EQ(ui->focusedField(), field);
    EXPECT_TRUE(field->focused());
    ui->handleTyping("Ån", 0, false);
    // The erase count applies to what was there before: "Ån" loses its n, then gains the a.
    ui->handleTyping("a", 1, false);  // erase first, then type: "Åa"
    EXPECT_EQ(field->text(), "Åa");
    // The label gets the text in the late update, which is called by hand because no frame runs
    // here.
    field->onLateUpdate();
    EXPECT_EQ(label->text, "Åa");
    EXPECT_FALSE(placeholder->enabled());
    // Losing the focus ends the edit, and onEndEdit reports the final text once.
    tap(at(700, 500));
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Åa"}));
    ui->handleTyping("zz", 0, false);
    EXPECT_EQ(field->text(), "Åa");
    field->setText("");
    // setText refreshes the placeholder by itself: no late update comes in between.
    EXPECT_TRUE(placeholder->enabled());
}

TEST_F(FieldFixture, ReturnEndsTheEdit) {
    tap(at(150, 120));
    // Text and return arrive in one call. The text must go in before the edit ends, or "ok" would
    // be lost.
    ui->handleTyping("ok", 0, true);
    EXPECT_EQ(field->text(), "ok");
    EXPECT_EQ(ui->focusedField(), nullptr);
}

}  // namespace

TEST(UILookups, AskingAWorldWithoutWidgetsChangesNothing) {
    World w;
    w.createObject("Only");
    EXPECT_FALSE(UISystem::pointerOverUI(w));
    // find returns null where ensure would create the system, so asking a question adds no object
    // to the world.
    EXPECT_EQ(UISystem::find(w), nullptr);
    // With no UI system to hold a window size, the answer falls back to the size of the context's
    // screen.
    EXPECT_EQ(UISystem::windowSizeOf(w), w.context().screen().size());
    EXPECT_EQ(w.objectCount(), 1u) << "a lookup made an event system";
}
