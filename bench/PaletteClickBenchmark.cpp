// Time of one palette click on an editor that already holds a long text: the whole text is read,
// extended and written back, and the editor's change handler runs.
#include "TApplication.h"
#include "TMainForm.h"

#include <benchmark/benchmark.h>

namespace {

QString notationOf(qsizetype bytes) {
    const QString bar = QStringLiteral(" 1, 2_, 3__, .4, 5., -, #,|\r\n");
    QString text;
    while (text.size() < bytes)
        text += bar;
    return text;
}

void paletteClick(benchmark::State& state) {
    TMainForm form;
    form.show();
    form.Memo->SetText(notationOf(state.range(0)));
    for (auto _ : state)
        form.SpeedButton1Click();
    state.SetLabel(std::to_string(form.Memo->Text().size() / 1024) + " KiB at the end");
}

} // namespace

// A 2047-note tune is about 12 KiB of palette notation.
BENCHMARK(paletteClick)->Arg(12 * 1024)->Arg(256 * 1024)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    toolkit::TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
