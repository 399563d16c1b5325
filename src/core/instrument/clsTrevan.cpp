/*
 * Downloads the logs in two stages: first every header and body is read, checked and split, then
 * the ticked ones become measurements in a folder. One body of the wrong size ends the whole run
 * with an error text, and the logs read before it are dropped, since no folder has been chosen by
 * then. Log numbers count from 1 in the vectors and messages, and from 0 in the Fetch calls.
 */
#include "instrument/clsTrevan.h"

#include "app/Workspace.h"
#include "instrument/DriverSupport.h"
#include "instrument/InstrumentLink.h"
#include "instrument/TrevanLog.h"
#include "instrument/clsStringBuffer.h"

QString clsTrevan::UnexpectedErrorMessage(const QString& what) const
{
    return QStringLiteral("Download ERROR  - 0: ") + what + QStringLiteral(" - Please retry or call support.");
}

QString clsTrevan::Capture()
{
    int count = 0;
    QString error;
    switch (FetchCount(count, error)) {
    case Step::Cancelled: return {};
    case Step::Failed: return error;
    case Step::Ok: break;
    }
    if (count <= 0)
        return QStringLiteral("0");

    std::vector<TrevanHeader> headers(static_cast<size_t>(count) + 1);
    std::vector<TrevanBody> bodies(static_cast<size_t>(count) + 1);
    std::vector<LogListEntry> entries(static_cast<size_t>(count) + 1);
    bool zephraSeen = false;
    for (int j = 1; j <= count; ++j) {
        QByteArray header;
        Step step = FetchHeader(j - 1, 156, header, error);
        if (step != Step::Ok)
            return step == Step::Failed ? error : QString();
        const TrevanHeader h = ParseTrevanHeader(header);
        // The part after the first 152 bytes: a Length of 752 leaves 600. A small Length can make
        // this zero or negative, which the error text further down allows for.
        const std::int32_t length = h.Length - 152;
        windows_.Progress.ShowBar(length);
        clsStringBuffer buffer;
        // The callback reports the bytes gathered so far, the same unit ShowBar was given. With
        // 600 bytes in full blocks of 255 the bar moves to 255, 510 and 600.
        step = FetchBody(j - 1, 152, length, buffer, [&] { windows_.Progress.UpdateProgress(buffer.getLength()); },
                         error);
        if (step != Step::Ok)
            return step == Step::Failed ? error : QString();
        const QByteArray body = buffer.getString();
        windows_.Progress.HideBar();

        TrevanBody split = SplitTrevanBody(body, length, h.TimeInterval);
        // The header keeps the start time with the seconds first and the year last, so the indexes
        // run backwards here.
        const int d = h.Start[3], mo = h.Start[4], y = h.Start[5], hr = h.Start[2], mi = h.Start[1], s = h.Start[0];
        // The user sees two messages with the details, and the returned text then carries the
        // failure to the caller.
        if (split.Result == TrevanBody::Outcome::WrongFooterLength) {
            ws_.Prompt().ShowMessage(
                QStringLiteral("strData (File Footer) is incorrect length(220) for file on date/time %1/%2/%3 - "
                               "%4:%5:%6- %7. Transfer is aborted")
                    .arg(d).arg(mo).arg(y).arg(hr).arg(mi).arg(s).arg(length),
                ws_.App.AppTitle, Prompter::Icon::None);
            ws_.Prompt().ShowMessage(QStringLiteral("Reported file length is - %1\nTimeinterval Enabled = %2")
                                         .arg(h.Length)
                                         .arg(h.TimeInterval),
                                     ws_.App.AppTitle, Prompter::Icon::None);
            return QStringLiteral("ERROR - File %1 has a footer of the wrong length (%2 bytes). Transfer is aborted")
                .arg(j)
                .arg(length);
        }
        if (split.Result == TrevanBody::Outcome::TooShort) {
            // The name is read from the first kTrevanFooterSize bytes of the body. With fewer
            // bytes there is no name, and the message leaves out the quotes as well.
            const QString name = length >= kTrevanFooterSize ? TrevanFileName(body.left(kTrevanFooterSize)) : QString();
            // A throwaway entry, used only to get the date and time in the same format as the list
            // shows.
            LogListEntry stamp;
            FillStampTexts(stamp, s, mi, hr, d, mo, y);
            return QStringLiteral("ERROR - File %1%2 of %3 %4 is too short to hold one interval record while the "
                                  "time interval is enabled (%5 bytes of data, at least %6 needed). Transfer is aborted")
                .arg(j)
                .arg(name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name))
                .arg(stamp.DateText, stamp.TimeText)
                .arg(std::max(0, length))
                .arg(kTrevanIntervalSize + kTrevanFooterSize);
        }
        const auto jj = static_cast<size_t>(j);
        // One such log anywhere on the meter is enough to change the prefix of a new folder, even
        // if the user does not tick it.
        if (IsZephraModel(h.Model))
            zephraSeen = true;
        headers[jj] = h;
        // Must run before the move below, which gives the contents of split, its footer included,
        // to bodies.
        entries[jj] = MakeTrevanEntry(h, split.Footer, ws_.Prefs.GroupBy);
        bodies[jj] = std::move(split);
    }

    auto& list = windows_.Selection;
    // Slot 1 is filled at this point because a count of zero or less has already returned.
    list.SetMeterLabel(entries[1].ModelText);
    list.HideMenuItems({3, 4});
    PrepareList();
    for (int j = 1; j <= count; ++j)
        list.AddRow(MakeRow(j, entries[static_cast<size_t>(j)], true));

    std::vector<int> ticked;
    if (!RunSelection(ticked, count))
        return {};

    windows_.Progress.SetLabel(QStringLiteral("Capturing Logs..."));
    windows_.Progress.ShowWindow();
    bool merged = false;
    folder_ = ChooseFolder(true, zephraSeen ? QStringLiteral("Zephra\u00B2 ") : QStringLiteral("Trevan(8) "), merged);
    const QString groupBy = ws_.Prefs.GroupBy;
    for (int j : ticked) {
        const auto jj = static_cast<size_t>(j);
        const TrevanHeader& h = headers[jj];
        const LogListEntry& e = entries[jj];
        // Any setting other than "Date" names the group by its own text, the same for all ticked
        // logs.
        const QString name = groupBy == QLatin1String("Date") ? e.DateText : groupBy;
        // Mode 1 gives type 1 and every other mode type 2, so modes 2 and 3 end up with the same
        // type. The group still receives the mode itself as its integration.
        const std::int16_t type = h.Mode == 1 ? 1 : 2;
        auto group = ChooseGroup(*folder_, name, type, static_cast<std::int16_t>(h.Units),
                                 static_cast<std::int16_t>(h.Mode), ws_.CombineLogs, true);
        auto m = MakeTrevanMeasurement(h, bodies[jj], e, j);
        // Taken from the group as it stands before the log joins, so the first log in a new group
        // gets 1 and the next one 2.
        m->Number = NextMeasurementNumber(*group);
        group->Measurements.Add(m);
    }
    FinishDownloadFolder(ws_, folder_, merged);
    return {};
}
