// The Qt dialogs behind the seam, driven as a user would while they wait modally.
#include "FormFixture.h"

// Qt
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace zemlo::test {
namespace {

// Runs `step` on the modal dialog of type T once it is up and has settled.
template <typename T> void WhenModal(std::function<void(T&)> step) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        step(*dialog);
    });
    poll->start(10);
}

// The file dialog's name field, once it has the focus (typed earlier, Return only changes folder).
QLineEdit* NameField(QFileDialog& dialog) {
    QLineEdit* field = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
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
    EXPECT_EQ(dialogs.ChooseFileToOpen(), missing);
    QString offered;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        offered = dialog.directory().filePath(NameField(dialog)->text());
        dialog.reject();
    });
    EXPECT_EQ(dialogs.ChooseFileToOpen(), std::nullopt); // cancelled
    EXPECT_EQ(offered.toStdString(), missing);
}

TEST(QtDialogsTest, ErrorAndWarningBoxes) {
    QtDialogs dialogs(nullptr, QStringLiteral("zemlofont"));
    struct Case {
        void (QtDialogs::*show)(const std::string&);
        std::string text;
        QString title;
        QMessageBox::Icon icon;
    };
    const std::vector<Case> cases{
        {&QtDialogs::ShowError, "Cannot open file /x.", "zemlofont", QMessageBox::Critical},
        {&QtDialogs::ShowWarning, "Value 5 is invalid.\n\rMust be between 6 and 42.", "Warning",
         QMessageBox::Warning},
    };
    for (const Case& c : cases) {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        qsizetype buttons = 0;
        WhenModal<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            buttons = box.buttons().size();
            box.button(QMessageBox::Ok)->click();
        });
        (dialogs.*c.show)(c.text);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text.toStdString(), c.text); // as given: the line feed before the return
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(buttons, 1);
    }
}

} // namespace
} // namespace zemlo::test
