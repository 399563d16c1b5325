// The field texts of a group of 10,000 hand-arm measurements for the screen list: every field of the
// catalogue, row by row with the exposure accumulator, as a table fill asks for them.
//   build/bench/bin/tremora-fieldtext-bench [--runs N]
// Target: under 50 ms.
#include "BenchSupport.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Workspace.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/FieldText.h"
#include "testdata/SyntheticData.h"
#include "core/model/clsGroup.h"

#include <QCoreApplication>

using namespace bench;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const int runs = RunsOption(args, 9);
    QTextStream out(stdout);

    QuietPrompter prompter;
    SystemClock clock;
    Workspace ws(InitApplication(QStringLiteral("Tremora")), prompter, clock);
    // Synthetic measurements of a working day, all in one group.
    const auto day = SyntheticData::HandArmDay(11, 10000, 0);
    auto group = std::make_shared<clsGroup>(*day->Groups.Item(1));
    group->Measurements.Clear();
    for (const auto& g : day->Groups)
        for (const auto& m : g->Measurements)
            if (m->iMeasurementType == group->iMeasurementType)
                group->Measurements.Add(m);
    const int mode = group->iMeasurementType;
    const int fields = FieldCount(mode);

    std::vector<double> ms;
    qint64 characters = 0;
    for (int run = 0; run < runs; ++run) {
        characters = 0;
        QElapsedTimer t;
        t.start();
        TableFill fill;
        fill.Reset();
        for (int i = 1; i <= group->Measurements.Count(); ++i)
            for (int f = 0; f < fields; ++f)
                characters += GetFieldText(ws, fill, *group, 0, f, i, mode).size();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const Spread s = SpreadOf(ms);
    out << "Field texts of " << group->Measurements.Count() << " measurements x " << fields
        << " fields (screen, with the accumulator; " << characters << " characters), best / median of " << runs
        << " runs" << Qt::endl;
    out << "   " << Pair(s, 1) << " ms; of 50 ms: " << Verdict({s.Best / 50, s.Median / 50}, 1.0) << Qt::endl;
    return prompter.Messages == 0 ? 0 : 1;
}
