// The field text reader on arbitrary attribute text, one field of each type: nothing it reads
// makes a number field non-finite or a selector or a coordinate leave its range.
#include "foundation/ClassDefinition.h"
#include "foundation/FieldText.h"
#include "foundation/geometry/DesignRange.h"
#include "foundation/geometry/Vector2.h"

#include <cstdint>
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <QColor>
#include <QString>
#include <cmath>
#include <cstdlib>

namespace {

// The initialised numbers already pass the final check, so a field that the reader leaves
// untouched cannot trip it: kind starts at 1, inside 0 to 3.
struct Record {
    int count = 0;
    int kind = 1;
    unsigned mask = 0;
    float ratio = 0;
    double precise = 0;
    bool flag = false;
    Vector2 point;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Vector2 corner;
    QColor colour;
    Ogre::Quaternion orientation;
    QString label;
};

const ClassDefinitionBase& definition()
{
    // Built on the first call and kept for the life of the process, so all inputs share one
    // definition.
    static ExternalClassDefinition* d = [] {
        auto* made = new ExternalClassDefinition("Record");
        made->addIntField("count", &Record::count);
        // The bounds 0 and 3 are repeated in the check after the loop; change both together.
        made->addIntField("kind", &Record::kind, 0, 3);
        made->addUIntField("mask", &Record::mask);
        made->addFloatField("ratio", &Record::ratio);
        made->addDoubleField("precise", &Record::precise);
        made->addBoolField("flag", &Record::flag);
        made->addVector2Field("point", &Record::point);
        made->addVector3Field("position", &Record::position);
        // Unlike point, corner has a magnitude limit, and the final check holds it to that limit
        // rather than just to being finite.
        made->addVector2Field("corner", &Record::corner, kMaxDesignMagnitude);
        made->addColorField("colour", &Record::colour);
        made->addQuaternionField("orientation", &Record::orientation);
        made->addStringField("label", &Record::label);
        return made;
    }();
    return *d;
}

bool finite(float v)
{
    return std::isfinite(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    Record record;
    for (const ClassDefinitionBase::Field& field : definition().fields()) {
        // Each field gets the whole input, with its length, because the bytes have no terminating
        // null.
        fieldFromText(field, &record, text, size);
        // The text is discarded; the call just exercises the writer on whatever value was read.
        fieldToText(field, static_cast<const void*>(&record));
    }
    // The corner test is written as a negated "<=" because a comparison with NaN is false:
    // "fabs(x) > limit" would let NaN through.
    if (record.kind < 0 || record.kind > 3 || !finite(record.ratio) || !std::isfinite(record.precise)
        || !finite(record.point.x) || !finite(record.point.y) || !finite(record.position.x)
        || !finite(record.position.y) || !finite(record.position.z)
        || !(std::fabs(record.corner.x) <= kMaxDesignMagnitude && std::fabs(record.corner.y) <= kMaxDesignMagnitude))
        std::abort();
    return 0;
}
