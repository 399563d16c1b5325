/*
 * Sets one text field of a measurement, with Field choosing both the step's title and the string
 * Target() refers to. Do goes through the routine for that field and keeps the text from before
 * and after, and Put assigns the kept text directly.
 */
#include "core/editing/MeasurementTextCommand.h"

#include "core/folders/GroupEditing.h"
#include "core/model/clsFolder.h"

namespace {
QString TextOf(MeasurementTextCommand::Field field, const QString& text)
{
    if (field == MeasurementTextCommand::Field::Note)
        return QStringLiteral("Edit note");
    return text.isEmpty() ? QStringLiteral("Delete picture") : QStringLiteral("Add picture");
}
}  // namespace

MeasurementTextCommand::MeasurementTextCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                                               std::shared_ptr<clsMeasurementBase> m, Field which,
                                               const QString& newText)
    : EditCommand(history, std::move(folder), TextOf(which, newText)), measurement(std::move(m)), field(which),
      text(newText)
{
}

QString& MeasurementTextCommand::Target() const
{
    return field == Field::Note ? measurement->Note : measurement->Image;
}

void MeasurementTextCommand::Do()
{
    textBefore = Target();
    if (field == Field::Note)
        SetMeasurementNote(*folder, *measurement, text);
    else if (text.isEmpty())
        ClearPicture(*folder, *measurement);
    else
        SetPicture(*folder, *measurement, text);
    // Read back because SetPicture stores the bare file name: for "C:/pics/a.jpg" redo must
    // restore "a.jpg", not the whole path in text.
    textAfter = Target();
}

void MeasurementTextCommand::Put(bool after) { Target() = after ? textAfter : textBefore; }
