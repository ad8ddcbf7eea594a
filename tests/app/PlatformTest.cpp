/*
 * Checks the parts beneath the form: the title made from a program path, the text of error boxes,
 * the wrapper that ends a user action on an error, the radio group and the two image controls. The
 * radio group tests keep selections made by code apart from the user's clicks. The image controls
 * share one typed suite, run through the common interface, and a further test compares the pixels
 * a widget really shows.
 */
#include "FormFixture.h"

#include "model/EditorError.h"
#include "platform/ApplicationTitle.h"
#include "platform/UserAction.h"

namespace zemlo::test {
namespace {

TEST(ApplicationTitleTest, FileNameCutAtTheFirstFullStopAndLowered) {
    EXPECT_EQ(ApplicationTitle("/usr/bin/zemlofont"), "zemlofont");
    // The first letter keeps its case and the rest is lowered. The cut is at the first full stop,
    // so ".bin.old" goes as a whole.
    EXPECT_EQ(ApplicationTitle("/opt/x/ZemloFONT.bin.old"), "Zemlofont");
    EXPECT_EQ(ApplicationTitle("FONTED"), "Fonted");
    // The directory is removed before the cut; otherwise the full stop in "a.b" would end the name
    // too early.
    EXPECT_EQ(ApplicationTitle("/a.b/c"), "c");
    EXPECT_EQ(ApplicationTitle(""), "");
}

TEST(ErrorBoxTextTest, AddsAFullStopOnlyAfterCharactersSortingAfterIt) {
    EXPECT_EQ(ErrorBoxText("Cannot open file /tmp/a"), "Cannot open file /tmp/a.");
    // The closing bracket sorts before the full stop, so the text stays as it is.
    EXPECT_EQ(ErrorBoxText("Cannot open file /tmp/a (2)"), "Cannot open file /tmp/a (2)");
    EXPECT_EQ(ErrorBoxText("done."), "done.");
    EXPECT_EQ(ErrorBoxText("slash/"), "slash/."); // '/' sorts after '.'
    EXPECT_EQ(ErrorBoxText("dash-"), "dash-");    // '-' sorts before '.'
    EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(UserActionTest, ANestedFailureIsShownOnceAndEndsTheWholeAction) {
    std::vector<std::string> log;
    ScriptedDialogs dialogs(log);
    bool after = false;
    const auto inner = [] { throw EditorError("deep"); };
    RunUserAction(dialogs, [&] {
        const auto middle = [&] { inner(); };
        middle();
        // Not reached: the error thrown in inner unwinds through middle and the action before
        // RunUserAction turns it into one box.
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"deep."});
}

TEST(RadioGroupTest, HandlerRunsOnlyWhenTheItemChanges) {
    QWidget window;
    RadioGroup group(&window, QStringLiteral("Width"), {"8", "16", "24"}, 0, {0, 0, 53, 77});
    int programmatic = 0;
    int user = 0;
    // The handler counts selections made by code and the signal counts clicks, so the two paths
    // can be told apart.
    group.SetHandler([&] { ++programmatic; });
    QObject::connect(&group, &RadioGroup::userSelected, [&] { ++user; });
    group.SetItemIndex(0);
    EXPECT_EQ(programmatic, 0);
    group.SetItemIndex(2);
    EXPECT_EQ(programmatic, 1);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_TRUE(group.Item(2)->isChecked());
    EXPECT_FALSE(group.Item(0)->isChecked());
    EXPECT_EQ(user, 0); // a programmatic selection never looks like the user's
    window.show();
    QTest::mouseClick(group.Item(2), Qt::LeftButton, {}, QPoint(5, 5));
    // Item 2 was already selected, so clicking it reports nothing.
    EXPECT_EQ(user, 0);
    QTest::mouseClick(group.Item(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(user, 1);
    EXPECT_EQ(group.ItemIndex(), 1);
    // A click raises the signal alone; the handler is not run as well.
    EXPECT_EQ(programmatic, 1);
}

TEST(RadioGroupTest, ProgrammaticSelectionRunsTheHandlerInsideTheCall) {
    QWidget window;
    RadioGroup group(&window, QStringLiteral("Height"), {"19", "20"}, 0, {0, 0, 65, 77});
    group.SetHandler([] { throw EditorError("from the handler"); });
    // The error reaches the caller of SetItemIndex, so a longer sequence that selects an item
    // stops at that point.
    EXPECT_THROW(group.SetItemIndex(1), EditorError);
    EXPECT_EQ(group.ItemIndex(), 1); // the selection made before the error stays
}

// One contract, both image controls: the views draw through either.
template <typename Control> std::unique_ptr<Control> MakeControl(QWidget* parent);
template <> std::unique_ptr<InMemoryImageControl> MakeControl(QWidget*) {
    return std::make_unique<InMemoryImageControl>(8, 112, 256, 336);
}
template <> std::unique_ptr<ImageWidget> MakeControl(QWidget* parent) {
    return std::make_unique<ImageWidget>(parent, QRect(8, 112, 256, 336));
}

template <typename Control> class ImageControlContract : public testing::Test {
protected:
    // Declared before control, so it is destroyed after it. In the other order the window would
    // delete its child widget first and the unique_ptr would delete it again.
    QWidget window;
    std::unique_ptr<Control> control = MakeControl<Control>(&window);
};

using ControlTypes = testing::Types<InMemoryImageControl, ImageWidget>;
TYPED_TEST_SUITE(ImageControlContract, ControlTypes);

TYPED_TEST(ImageControlContract, RasterKeepsTheSizeOfTheFirstRequest) {
    // The fixture is a dependent base in a typed test, so the member has to be named through
    // this->.
    ImageControl& control = *this->control;
    EXPECT_FALSE(control.HasRaster());
    // Set before the first raster() call, which is why the raster becomes 64 wide and not 256.
    control.SetWidth(64);
    Raster& raster = control.raster();
    EXPECT_EQ(raster.Width(), 64);
    EXPECT_EQ(raster.Height(), 336);
    control.SetWidth(256);
    control.SetHeight(20);
    // The same object must come back, since a reference taken earlier is still in use after a
    // resize.
    EXPECT_EQ(&control.raster(), &raster);
    EXPECT_EQ(control.raster().Width(), 64);
    EXPECT_EQ(control.Width(), 256);
    EXPECT_EQ(control.Height(), 20);
    control.SetLeft(-3);
    control.SetTop(7);
    EXPECT_EQ(control.Left(), -3);
    EXPECT_EQ(control.Top(), 7);
}

TEST(ImageWidgetTest, ShowsTheTopLeftOfTheRasterUnscaled) {
    QWidget window;
    ImageWidget image(&window, {0, 0, 33, 42});
    // Created at the full 33 by 42, before the control shrinks.
    Raster& raster = image.raster();
    raster.SetPixel(0, 0, kBlack);
    raster.SetPixel(7, 19, kBlack);
    raster.SetPixel(8, 20, kBlack); // outside once the control shrinks
    image.SetWidth(8);
    image.SetHeight(20);
    const QImage shown = image.grab().toImage();
    // One image pixel per widget pixel; the coordinates checked below rely on it.
    ASSERT_EQ(shown.size(), QSize(8, 20));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Scaling would move the mark at (7, 19) or bring the one from (8, 20) into view.
            const bool black = (x == 0 && y == 0) || (x == 7 && y == 19);
            ASSERT_EQ(shown.pixelColor(x, y), black ? QColor(Qt::black) : QColor(Qt::white))
                << x << "," << y;
        }
    }
}

} // namespace
} // namespace zemlo::test
