// Time the GUI thread spends marking the editor's faults once the typing pauses after a keystroke: the
// whole text is read and checked, the faults in view are underlined and the editor repaints. The text
// is a 256 KiB tune, in many short lines as the palette lays it out or in one long line as a pasted tune
// can be, either clean or with a slip in every bar. The keystroke itself is not timed.
#include "GuiBenchmarkMain.h"
#include "TMainForm.h"

#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

enum Layout { ManyLines, OneLine };
enum Notation { Clean, SlipInEveryBar };

QString notationOf(qsizetype bytes, Layout layout, Notation notation) {
    QString bar = notation == Clean ? QStringLiteral(" 1, 2_, 3__, .4, 5., -, #,|")
                                    : QStringLiteral(" 1, 2_, 9, .4, 5., -, #,|");
    if (layout == ManyLines)
        bar += QStringLiteral("\r\n");
    QString text;
    text.reserve(bytes + bar.size());
    while (text.size() < bytes)
        text += bar;
    return text;
}

void press(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QApplication::sendEvent(widget, &up);
}

void markAfterKeystroke(benchmark::State& state) {
    const auto layout = static_cast<Layout>(state.range(1));
    const auto notation = static_cast<Notation>(state.range(2));
    TMainForm form;
    form.show();
    form.Memo->SetText(notationOf(state.range(0), layout, notation));
    form.Marker->checkNow();
    QApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Typing a digit and taking it back again keeps the text as it was for the next round.
        if (typed)
            press(form.Memo, Qt::Key_Backspace, QString());
        else
            press(form.Memo, Qt::Key_5, QStringLiteral("5"));
        typed = !typed;
        QApplication::processEvents();
        state.ResumeTiming();
        form.Marker->checkNow();
        QApplication::processEvents();
    }
    state.SetLabel(std::to_string(state.range(0) / 1024) + " KiB, " +
                   (layout == ManyLines ? "many lines" : "one line") +
                   (notation == Clean ? ", clean" : ", a slip in every bar"));
}

} // namespace

BENCHMARK(markAfterKeystroke)
    ->ArgsProduct({{256 * 1024}, {ManyLines, OneLine}, {Clean, SlipInEveryBar}})
    ->Unit(benchmark::kMillisecond);

KELVANE_GUI_BENCHMARK_MAIN()
