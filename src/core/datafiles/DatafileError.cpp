#include "datafiles/DatafileError.h"

#include "app/Workspace.h"

void ReportDatafileError(Workspace& ws, const DatafileError& error)
{
    ws.Prompt().ShowMessage(error.Text(), ws.App.AppTitle, Prompter::Icon::Critical);
}
