/*
 * Builds the text keys of the data tree's nodes and takes them apart again. The key functions all
 * go through Join with the folder's tree id first, so that id is field 1 in every kind. This lets
 * FolderIndexFromKey find the open folder from any node's key, by way of NumberField and
 * FolderFromNode.
 */
#include "core/app/NodeKeys.h"

#include "core/model/clsFolder.h"

namespace NodeKeys {

namespace {
QString Join(QChar kind, std::initializer_list<int> numbers)
{
    QString key(kind);
    for (int n : numbers)
        key += QLatin1Char('/') + QString::number(n);
    return key;
}
}  // namespace

QString FolderKey(int id) { return Join(u'I', {id}); }
QString HeadingKey(int id) { return Join(u'H', {id}); }
QString TypeKey(int id, int m) { return Join(u'T', {id, m}); }
QString GroupKey(int id, int m, int g) { return Join(u'E', {id, m, g}); }
QString LocationsKey(int id) { return Join(u'L', {id}); }
QString LocationKey(int id, int j) { return Join(u'R', {id, j}); }
QString OctavesKey(int id) { return Join(u'O', {id}); }
QString SnapshotKey(int id, int k) { return Join(u'S', {id, k}); }

QString KindOf(const QString& key) { return key.section(QLatin1Char('/'), 0, 0); }

std::optional<int> NumberField(const QString& key, int n)
{
    // For "T/12/3" the fields are "T", "12" and "3": n = 1 gives 12, while n = 0 gives none
    // because "T" is not a digit.
    const QStringList fields = key.split(QLatin1Char('/'));
    if (n < 0 || n >= fields.size())
        return std::nullopt;
    const QString& field = fields.at(n);
    // Keys carry plain decimal digits only; anything else is not a number of ours.
    if (field.isEmpty() || field.size() > 9)
        return std::nullopt;
    for (QChar c : field)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Nine digits give at most 999999999, which fits an int, so this conversion cannot overflow.
    return field.toInt();
}

QString TypeText(int m)
{
    switch (m) {
    case 1: return QStringLiteral("HAV");
    case 2: return QStringLiteral("WBV");
    case 3: return QStringLiteral("Single");
    case 4: return QStringLiteral("Custom");
    case 5: return QStringLiteral("VDV");
    default: return {};
    }
}

// Differs from TypeText for type 2, whose image key is in lower case, so the two are not
// interchangeable.
QString TypeImage(int m)
{
    switch (m) {
    case 1: return QStringLiteral("HAV");
    case 2: return QStringLiteral("wbv");
    case 3: return QStringLiteral("Single");
    case 4: return QStringLiteral("Custom");
    case 5: return QStringLiteral("VDV");
    default: return {};
    }
}

}  // namespace NodeKeys

int FolderFromNode(const Collection<clsFolder>& openFolders, int treeId)
{
    // The collection counts from 1, which leaves 0 free to mean not found.
    for (int i = 1; i <= openFolders.Count(); ++i)
        if (openFolders.Item(i)->iTreeID == treeId)
            return i;
    return 0;
}

int FolderIndexFromKey(const Collection<clsFolder>& openFolders, const QString& key)
{
    const auto id = NodeKeys::NumberField(key, 1);
    if (!id)
        return -1;
    const int position = FolderFromNode(openFolders, *id);
    // Not found is 0 in FolderFromNode but -1 here.
    return position == 0 ? -1 : position;
}
