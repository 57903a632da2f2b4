// Time the GUI thread spends keeping the editor's unsaved text as a draft, once at each pause in the
// typing and at least every two seconds while it goes on: the text is read from the editor and written
// whole to the drafts folder (a temporary file renamed into place). Texts of 20,000 notes, as the
// palette lays them out, and of the largest tune file the window opens.
#include "DraftKeeper.h"
#include "GuiBenchmarkMain.h"
#include "TMainForm.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString notesOf(qsizetype bytes) {
    const QString bar = QStringLiteral(" 1, 2_, 3__, .4, 5., -, #,|\r\n");
    QString text;
    text.reserve(bytes + bar.size());
    while (text.size() < bytes)
        text += bar;
    return text;
}

void keepDraft(benchmark::State& state) {
    QTemporaryDir folder;
    TMainForm form;
    DraftKeeper keeper(form.Files, &form, folder.path());
    form.Memo->SetText(notesOf(state.range(0)));
    for (auto _ : state)
        keeper.keepNow();
    state.SetLabel(std::to_string(state.range(0) / 1024) + " KiB");
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

// 20,000 notes and their marks take about 130 KiB in the palette's layout; 16 MiB is the largest tune file.
BENCHMARK(keepDraft)->Arg(128 << 10)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

KELVANE_GUI_BENCHMARK_MAIN()
