#include "core/datafiles/RecordArena.h"
#include "core/model/clsMeasurementData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

// Records made in an arena are ordinary shared objects: they start value-initialised, keep their values
// after the arena is gone, and each is destroyed when its last owner lets go, in any order. Enough records
// are made to fill several blocks; the sanitizers see any record used after its memory went back, and any
// block never given back.
TEST(RecordArena, RecordsOutliveTheArenaAndGoInAnyOrder)
{
    for (const bool ahead : {false, true}) {
        std::vector<std::shared_ptr<clsMeasurementData>> records;
        {
            RecordArena arena(ahead);
            for (int i = 0; i < 9000; ++i) {
                auto m = arena.Make<clsMeasurementData>();
                ASSERT_EQ(m->Number, 0);
                ASSERT_TRUE(m->Note.isNull());
                ASSERT_EQ(m->TimeHistory.Count(), 0);
                m->Number = i;
                m->Note = QString::number(i);
                records.push_back(std::move(m));
            }
        }
        std::shuffle(records.begin(), records.end(), std::mt19937(ahead ? 2 : 1));
        std::vector<std::weak_ptr<clsMeasurementData>> watched(records.begin(), records.begin() + 3);
        for (std::size_t i = 0; i < records.size(); ++i) {
            ASSERT_EQ(records[i]->Note, QString::number(records[i]->Number)) << "ahead " << ahead;
            // A record shared elsewhere stays when this owner lets go.
            std::shared_ptr<clsMeasurementData> kept = i % 2 ? records[i] : nullptr;
            records[i].reset();
            if (kept) {
                EXPECT_EQ(kept->Note, QString::number(kept->Number));
            }
        }
        for (const auto& w : watched)
            EXPECT_TRUE(w.expired());
    }
}
