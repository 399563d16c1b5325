/*
 * Each call first appends an entry to Log, then takes its result from the front of a queue. The
 * file and folder dialogs share one queue through NextFileName(), so a test must queue their names
 * in the order the dialogs open.
 */
#include "ScriptedPrompter.h"

void ScriptedPrompter::ShowMessage(const QString& text, const QString& title, Icon icon)
{
    Log.push_back({QStringLiteral("message"), text, title, icon, Buttons::OK});
}

Prompter::Answer ScriptedPrompter::Ask(const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    Log.push_back({QStringLiteral("ask"), text, title, icon, buttons});
    if (Answers.empty())
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    // Returned as queued, without a check that it suits the buttons shown.
    const Answer answer = Answers.front();
    Answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompter::InputText(const QString& prompt, const QString& title, const QString&)
{
    Log.push_back({QStringLiteral("input"), prompt, title, Icon::None, Buttons::OKCancel});
    // An empty queue cancels, and so does a queued nullopt, which cancels just this prompt and
    // leaves later ones their values.
    if (Inputs.empty())
        return std::nullopt;
    auto value = Inputs.front();
    Inputs.pop_front();
    return value;
}

std::optional<QString> ScriptedPrompter::NextFileName()
{
    if (FileNames.empty())
        return std::nullopt;
    auto value = FileNames.front();
    FileNames.pop_front();
    return value;
}

std::optional<QString> ScriptedPrompter::OpenFileName(const QString& title, const QString& folder, const QString&)
{
    // Text holds the folder here, so Texts() lists folders for file dialogs. The filters are not
    // recorded.
    Log.push_back({QStringLiteral("open"), folder, title, Icon::None, Buttons::OKCancel});
    return NextFileName();
}

std::optional<QString> ScriptedPrompter::SaveFileName(const QString& title, const QString& folder, const QString&,
                                                      const QString& suggestedName)
{
    Log.push_back({QStringLiteral("save"), folder, title, Icon::None, Buttons::OKCancel, suggestedName});
    return NextFileName();
}

std::optional<QString> ScriptedPrompter::FolderName(const QString& title, const QString& folder)
{
    Log.push_back({QStringLiteral("folder"), folder, title, Icon::None, Buttons::OKCancel});
    return NextFileName();
}

QStringList ScriptedPrompter::Texts() const
{
    QStringList texts;
    for (const auto& shown : Log)
        texts << shown.Text;
    return texts;
}
