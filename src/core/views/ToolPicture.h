#pragma once
#include <QString>

struct Workspace;

// The file of a measurement's picture: its name (only the last part of what is stored, so a stored text can
// never point outside) in the picture folder, else among the tool pictures that come with the program. Empty
// when neither holds a file of that name.
QString ToolPicturePath(const Workspace& ws, const QString& image);

// Makes a picture the user chose available under its name in the picture folder, copying it there when it
// lies elsewhere (an existing file of that name is kept). Reports a failure and returns false.
bool PlacePictureInFolder(Workspace& ws, const QString& chosen);
