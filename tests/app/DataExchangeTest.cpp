// The dialogs' number exchange: what a field accepts, what it refuses with
// which message, and that writing then reading a value never changes it.
#include "AppTestSupport.h"
#include "app/DataExchange.h"
#include "app/UserMessage.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reads `text` through `read`, answering a refusal; returns the message shown or "".
template <class Read>
QString ReadAnswering(QLineEdit& edit, const QString& text, Read read, bool& accepted)
{
    edit.setText(text);
    QString shown;
    // The read may block in a message box, so it runs as the first callable while the second
    // answers whatever modal window appears. When the value is accepted no window opens, the
    // second callable has nothing to do and the result stays empty.
    WithModalWindow([&] { accepted = read(); },
                    [&](QWidget* modal) {
                        auto* box = qobject_cast<QMessageBox*>(modal);
                        // A modal window that is not a message box yields "?", which matches none
                        // of the expected messages, so the caller's comparison fails instead of
                        // crashing on a null box.
                        shown = box ? box->text() : QStringLiteral("?");
                        modal->close();
                    });
    return shown;
}

TEST(DataExchange, ReadsOrRefusesEachType)
{
    struct Case {
        const char* text;
        bool accepted;
        const char* message;
    };
    // Surrounding blanks, a leading plus, a bare trailing point and an exponent are accepted.
    // Trailing text, the words nan and inf, and 1e999, which is beyond the range of a double, are
    // refused.
    const Case reals[] = {
        {" 1.5 ", true, ""}, {"+2", true, ""}, {"-0.", true, ""}, {"1e3", true, ""},
        {"", false, kParseRealMessage}, {"-", false, kParseRealMessage},
        {"1.5x", false, kParseRealMessage}, {"nan", false, kParseRealMessage},
        {"inf", false, kParseRealMessage}, {"1e999", false, kParseRealMessage},
    };
    QLineEdit edit;
    for (const Case& c : reals) {
        // No text in the table reads as 7, so finding 7 after a refusal shows that the variable
        // was left alone.
        double d = 7;
        float f = 7;
        bool ok = false;
        EXPECT_EQ(ReadAnswering(edit, c.text, [&] { return DDX_Text(&edit, d, true); }, ok),
                  QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(ok, c.accepted) << c.text;
        EXPECT_EQ(ReadAnswering(edit, c.text, [&] { return DDX_Text(&edit, f, true); }, ok),
                  QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(ok, c.accepted) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(d, 7);
            EXPECT_EQ(f, 7);
        }
    }
    std::int32_t i = 3;
    bool ok = false;
    // The accepted -12 replaces the 3, and then serves as the old value that the refused "1.5"
    // must not disturb: no truncation to 1.
    EXPECT_EQ(ReadAnswering(edit, "-12", [&] { return DDX_Text(&edit, i, true); }, ok), QString());
    EXPECT_EQ(i, -12);
    EXPECT_EQ(ReadAnswering(edit, "1.5", [&] { return DDX_Text(&edit, i, true); }, ok),
              QString::fromUtf8(kParseIntMessage));
    EXPECT_FALSE(ok);
    EXPECT_EQ(i, -12);
}

TEST(DataExchange, FloatsReadBackUnchanged)
{
    QLineEdit edit;
    // Includes the largest float, the smallest normal magnitude and the smallest subnormal. The
    // comparison below is exact, so the written text must carry enough digits to identify one
    // float, up to nine significant ones.
    for (const float value : {0.1f, 1.2345678f, 3.4028235e38f, -1.17549435e-38f, 1e-45f, 100.0f}) {
        float shown = value;
        // The last argument gives the direction: false writes the variable to the field, true
        // reads the field back into it.
        DDX_Text(&edit, shown, false);
        float read = 0;
        ASSERT_TRUE(DDX_Text(&edit, read, true)) << edit.text().toStdString();
        EXPECT_EQ(read, value) << edit.text().toStdString();
    }
    // Enough digits alone would not do: 0.1f widened to double is about 0.10000000149, and the
    // field must still show the short form.
    float tenth = 0.1f;
    DDX_Text(&edit, tenth, false);
    EXPECT_EQ(edit.text(), QStringLiteral("0.1"));
}

TEST(DataExchange, RangeChecksNameTheirBounds)
{
    QLineEdit edit;
    bool ok = false;
    // The value is passed in directly, so the empty text set by ReadAnswering plays no part in the
    // check. 128 equals the upper bound and passes, so this range is closed.
    EXPECT_EQ(ReadAnswering(edit, "", [&] { return DDV_MinMax(&edit, std::int64_t{128}, 0, 128); }, ok),
              QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadAnswering(edit, "", [&] { return DDV_MinMax(&edit, std::int64_t{300}, 0, 255); }, ok),
              QStringLiteral("0 から 255 までの整数を入力してください。"));
    EXPECT_FALSE(ok);
    // For doubles the message asks for a number instead of an integer, and the bounds print as 0
    // and 1 without decimals.
    EXPECT_EQ(ReadAnswering(edit, "", [&] { return DDV_MinMax(&edit, 1.5, 0.0, 1.0); }, ok),
              QStringLiteral("0 から 1 までの数値を入力してください。"));
    EXPECT_FALSE(ok);
    // NaN compares false with both bounds, so a test of the form "below min or above max" would
    // let it through.
    EXPECT_EQ(ReadAnswering(edit, "", [&] { return DDV_MinMax(&edit, std::nan(""), 0.0, 1.0); }, ok),
              QStringLiteral("0 から 1 までの数値を入力してください。"));
    // Ranges open below: the bound itself is refused.
    EXPECT_EQ(ReadAnswering(edit, "", [&] { return DDV_Above(&edit, 10000.0, 0.0, 10000.0); }, ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadAnswering(edit, "", [&] { return DDV_Above(&edit, 0.0, 0.0, 10000.0); }, ok),
              QStringLiteral("0 より大きく 10000 以下の数値を入力してください。"));
    EXPECT_FALSE(ok);
    // An infinite upper bound means there is none, and the message then names only the lower one.
    EXPECT_EQ(ReadAnswering(edit, "", [&] { return DDV_Above(&edit, -1.0, 0.0, HUGE_VAL); }, ok),
              QStringLiteral("0 より大きい数値を入力してください。"));
    EXPECT_FALSE(ok);
}

TEST(UserMessage, YesNoCancelAnswersAndEscapeIsCancel)
{
    const auto answer = [](auto press) {
        QMessageBox::StandardButton result = QMessageBox::NoButton;
        QString text;
        // The text mixes a CR LF break with a tag: the box must hold a plain line feed instead,
        // and the tag's characters unchanged.
        WithModalWindow([&] { result = AskYesNoCancel(QStringLiteral("保存しますか？\r\n<b>x</b>")); },
                        [&](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            text = box->text();
                            EXPECT_EQ(box->icon(), QMessageBox::Question);
                            press(box);
                        });
        EXPECT_EQ(text, QStringLiteral("保存しますか？\n<b>x</b>"));
        return result;
    };
    EXPECT_EQ(answer([](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }), QMessageBox::Yes);
    EXPECT_EQ(answer([](QMessageBox* b) { b->button(QMessageBox::No)->click(); }), QMessageBox::No);
    // reject() closes the box without a button being clicked, and the caller must still get
    // Cancel.
    EXPECT_EQ(answer([](QMessageBox* b) { b->reject(); }), QMessageBox::Cancel);
}

}  // namespace
