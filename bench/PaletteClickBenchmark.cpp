// Time of one palette click on an editor that already holds a long text: the whole text is read,
// extended and written back, the editor's change handler runs and the window repaints. The text is
// either many short lines, as the palette lays it out, or one long line, as a pasted tune can be.
// Select-all is timed on the same texts, since it too once grew with the length of a line.
#include "GuiBenchmarkMain.h"
#include "TMainForm.h"

#include <benchmark/benchmark.h>

namespace {

enum Layout { ManyLines, OneLine };

QString notationOf(qsizetype bytes, Layout layout) {
    const QString bar = layout == ManyLines ? QStringLiteral(" 1, 2_, 3__, .4, 5., -, #,|\r\n")
                                            : QStringLiteral(" 1, 2_, 3__, .4, 5., -, #,|");
    QString text;
    text.reserve(bytes + bar.size());
    while (text.size() < bytes)
        text += bar;
    return text;
}

std::string sizeLabel(qsizetype bytes, Layout layout) {
    return std::to_string(bytes / 1024) + " KiB, " + (layout == ManyLines ? "many lines" : "one line");
}

// The shown window, its editor holding the text that the benchmark's arguments describe.
void showWithText(TMainForm& form, const benchmark::State& state) {
    form.show();
    form.Memo->SetText(notationOf(state.range(0), static_cast<Layout>(state.range(1))));
    QApplication::processEvents();
}

void paletteClick(benchmark::State& state) {
    TMainForm form;
    showWithText(form, state);
    for (auto _ : state) {
        form.SpeedButton1Click();
        QApplication::processEvents();
    }
    state.SetLabel(sizeLabel(state.range(0), static_cast<Layout>(state.range(1))));
}

void selectAll(benchmark::State& state) {
    TMainForm form;
    showWithText(form, state);
    for (auto _ : state) {
        form.Memo->selectAll();
        QApplication::processEvents();
        form.Memo->SetSelStart(0);
        QApplication::processEvents();
    }
    state.SetLabel(sizeLabel(state.range(0), static_cast<Layout>(state.range(1))));
}

// A 2047-note tune is about 12 KiB of palette notation; 256 KiB is the size a click must stay quick
// on; 5 MB is a pasted file far past any tune.
void clickSizes(benchmark::internal::Benchmark* benchmark) {
    for (const int layout : {ManyLines, OneLine})
        for (const int bytes : {12 * 1024, 256 * 1024, 5 * 1024 * 1024})
            benchmark->Args({bytes, layout});
}

} // namespace

BENCHMARK(paletteClick)->Apply(clickSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(selectAll)->Apply(clickSizes)->Unit(benchmark::kMillisecond);

KELVANE_GUI_BENCHMARK_MAIN()
