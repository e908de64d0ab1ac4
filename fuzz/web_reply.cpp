// The readers of the web service's replies, each on the whole input: the result record, the
// version reply, the login code (a PNG within the side limit), the login poll and the shared
// model list. Whatever they accept keeps the promises their callers build on.
#include "foundation/RequestResult.h"
#include "fuzz/FuzzSupport.h"
#include "web/WebReplies.h"
#include "widgets/BoundedPicture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));

    RequestResult::fromReply(body)->destroy();

    qlonglong version = -1;
    if (readVersionNumber(QString::fromUtf8(body), version) && version < 0)
        std::abort();

    const QImage code = decodeBoundedPng(body);
    if (code.width() > kMaxWebPictureSide || code.height() > kMaxWebPictureSide)
        std::abort();

    const LoginState state = readLoginState(body);
    if (!state.readable && !(state.state.isEmpty() && state.adImage.isEmpty() && state.adUrl.isEmpty()))
        std::abort();

    // Each listed path is requested below the service root with an ending appended.
    const SharedModelList list = readSharedModelList(body);
    for (const SharedModelListing& model : list.models) {
        if (!model.filePath.startsWith('/') || model.filePath.contains('?') || model.filePath.contains('#')
            || model.filePath.contains(QLatin1String("..")))
            std::abort();
    }
    if (!list.readable && (!list.models.empty() || list.skipped != 0))
        std::abort();
    return 0;
}
