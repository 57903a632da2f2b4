// Time the GUI thread spends bringing 乐谱 up to date once the typing pauses after a keystroke: the
// editor's text is read and laid out, and the page in view is drawn anew and shown. The keystroke itself
// is not timed. Goal: 16 ms for a tune of 500 notes.
#include "GuiBenchmarkMain.h"
#include "TMainForm.h"

#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

QString tuneOf(int notes) {
    const QString bar = QStringLiteral(" 5, 3_, 5_, .1, -,| 5__, 6__, 5__, 4__, 3_, 2_, 1, ~, r,|\r\n");
    QString text;
    for (int written = 0; written < notes; written += 12)
        text += bar;
    return text;
}

void press(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QApplication::sendEvent(widget, &up);
}

void updateScoreAfterKeystroke(benchmark::State& state) {
    TMainForm form;
    form.show();
    form.FollowEndAction->setChecked(false);
    form.Memo->SetText(tuneOf(static_cast<int>(state.range(0))));
    form.ScoreAction->trigger();
    form.Score->Follower->layOutNow();
    QApplication::processEvents();
    QTextCursor middle = form.Memo->textCursor();
    middle.setPosition(static_cast<int>(form.Memo->toPlainText().size() / 2));
    form.Memo->setTextCursor(middle);
    bool typed = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (typed)
            press(form.Memo, Qt::Key_Backspace, QString());
        else
            press(form.Memo, Qt::Key_5, QStringLiteral("5"));
        typed = !typed;
        QApplication::processEvents();
        state.ResumeTiming();
        form.Score->Follower->layOutNow();
        form.Score->Pages->repaint();
    }
    state.counters["notes"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(updateScoreAfterKeystroke)->Arg(500)->Unit(benchmark::kMillisecond);

KELVANE_GUI_BENCHMARK_MAIN()
