#pragma once
#include "core/editing/EditCommand.h"

struct clsMeasurementBase;

// Edit note, and add or delete picture: one text field of a measurement (its Note or its Image) set through
// SetMeasurementNote, SetPicture or ClearPicture.
class MeasurementTextCommand : public EditCommand {
public:
    enum class Field { Note, Picture };
    // For a picture, an empty text deletes it and any other is the chosen picture file.
    MeasurementTextCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                           std::shared_ptr<clsMeasurementBase> measurement, Field field, const QString& text);
    bool CanDo() const override { return measurement != nullptr; }

protected:
    void Do() override;
    void Put(bool after) override;

private:
    QString& Target() const;

    std::shared_ptr<clsMeasurementBase> measurement;
    Field field;
    QString text, textBefore, textAfter;
};
