// The Qt dialogs behind the seam, driven as a user would while they wait modally.
#include "FormFixture.h"

// Qt
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

namespace zemlo::test {
namespace {

// Runs `step` on the modal dialog of type T once it is up and has settled.
template <typename T> void WhenModal(std::function<void(T&)> step) {
    // Start this before the call that blocks: the timer then fires inside the dialog's own event
    // loop. It has no parent and deletes itself after its one step.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        // The cast gives null both when no modal dialog is up and when it is of another type;
        // either way the next tick tries again.
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // Stopped before the step, because a step may run events itself, as NameField does, and
        // another tick would then start it a second time. Deletion is deferred since the timer is
        // still emitting its signal.
        poll->stop();
        poll->deleteLater();
        step(*dialog);
    });
    poll->start(10);
}

// The file dialog's name field, once it has the focus (typed earlier, Return only changes folder).
QLineEdit* NameField(QFileDialog& dialog) {
    QLineEdit* field = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. Callers may therefore get null after a timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A line edit elsewhere in the application could hold the focus, so the field must also
        // lie inside this dialog.
        return field != nullptr && dialog.isAncestorOf(field);
    }));
    return field;
}

TEST(QtDialogsTest, FileDialogHandsBackAnyTypedNameAndOffersItNextTime) {
    TempDir dir;
    QtDialogs dialogs(nullptr, QStringLiteral("zemlofont"));
    const std::string missing = dir.Path() + "/not there.bin";
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        QLineEdit* field = NameField(dialog);
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, QString::fromStdString(missing));
        QTest::keyClick(field, Qt::Key_Return);
    });
    // The file does not exist, yet its name comes back unchanged: reporting that it cannot be
    // opened is left to the caller.
    EXPECT_EQ(dialogs.ChooseFileToOpen(), missing);
    QString offered;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        // The dialog may show the folder and the name apart, so they are joined before comparing;
        // an absolute name in the field would stay as it is.
        offered = dialog.directory().filePath(NameField(dialog)->text());
        dialog.reject();
    });
    EXPECT_EQ(dialogs.ChooseFileToOpen(), std::nullopt); // cancelled
    EXPECT_EQ(offered.toStdString(), missing);
}

TEST(QtDialogsTest, ErrorAndWarningBoxes) {
    QtDialogs dialogs(nullptr, QStringLiteral("zemlofont"));
    struct Case {
        // A pointer to the member function lets one loop drive all three kinds of box.
        void (QtDialogs::*show)(const std::string&);
        std::string text;
        QString title;
        QMessageBox::Icon icon;
    };
    const std::vector<Case> cases{
        {&QtDialogs::ShowError, "Cannot open file /x.", "zemlofont", QMessageBox::Critical},
        {&QtDialogs::ShowWarning, "Value 5 is invalid.\n\rMust be between 6 and 42.", "Warning",
         QMessageBox::Warning},
        {&QtDialogs::ShowMessage, "No font was found in /x.", "zemlofont",
         QMessageBox::Information},
    };
    for (const Case& c : cases) {
        QString title;
        QString text;
        // Starts with a value no case expects, so a box whose icon was never read fails the check.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        qsizetype buttons = 0;
        WhenModal<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            buttons = box.buttons().size();
            // The box is read before this click, which ends the modal call; the checks then run on
            // the copies.
            box.button(QMessageBox::Ok)->click();
        });
        (dialogs.*c.show)(c.text);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text.toStdString(), c.text); // as given: the line feed before the return
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(buttons, 1);
    }
}

TEST(QtDialogsTest, AQuickTaskShowsNoProgressDialog) {
    // With an hour's delay the task is sure to finish before the dialog is due.
    QtDialogs dialogs(nullptr, QStringLiteral("zemlofont"), std::chrono::hours(1));
    const std::unique_ptr<ProgressReport> progress = dialogs.StartProgress("Looking");
    for (int64_t done = 0; done <= 4; ++done) {
        EXPECT_TRUE(progress->Report(done, 4));
    }
    // This list includes hidden windows too, so the check also rules out a dialog that was created
    // but not shown.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* window) {
        return qobject_cast<QProgressDialog*>(window) != nullptr;
    }));
}

TEST(QtDialogsTest, ALongTaskShowsItsProgressUntilCancelled) {
    QWidget owner;
    // With no delay the first report already brings up the dialog. StartProgress does not block,
    // so the test can look at the dialog directly, without WhenModal.
    QtDialogs dialogs(&owner, QStringLiteral("zemlofont"), std::chrono::milliseconds(0));
    std::unique_ptr<ProgressReport> progress = dialogs.StartProgress("Looking for fonts in /x");
    // QProgressDialog counts in int, so these values must be scaled down before they reach it.
    const int64_t total = int64_t{3} << 40; // past an int's range
    ASSERT_TRUE(progress->Report(total / 4, total));
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("zemlofont"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Looking for fonts in /x"));
    // Compares the ratio, not the scale: a quarter done means value * 4 equals the maximum,
    // whatever that maximum is.
    EXPECT_EQ(dialog->value() * 4, dialog->maximum());
    ASSERT_TRUE(progress->Report(total / 2, total));
    EXPECT_EQ(dialog->value() * 2, dialog->maximum());
    auto* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The click itself stops nothing; the task learns of it when its next report returns false.
    EXPECT_FALSE(progress->Report(total / 2 + 1, total));
    // Destroying the report takes the dialog with it, so the dialog and cancel pointers must not
    // be used from here on.
    progress.reset();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog goes with its task";
}

} // namespace
} // namespace zemlo::test
