/*
 * Adds up one model's weight, with each shared item counted once, and accepts a total equal to the
 * limit.
 */
#include "document/home/CustomModelFit.h"

#include "document/home/DesignFile.h"

bool customModelFits(std::string_view className, const QString& partList, const EntityHoldings::EmbeddedFiles& files)
{
    EntityHoldings holdings(files);
    const EntityHoldings::Weight model = holdings.modelWeight(partList);
    // A class missing from the weight table counts 16 units, as much as the heaviest kind.
    std::size_t units = DesignFile::entityUnits(className) + model.own;
    for (const EntityHoldings::Shared& shared : model.shared)
        units += shared.units;
    return units <= DesignFile::kMaxDesignUnits;
}

QString customModelTooLargeText()
{
    return QStringLiteral("这个模型所含的部件或三角形太多，放进设计后本软件打不开这么大的设计，所以没有使用它");
}
