#pragma once

#include <QString>
#include <QStringView>
#include <xercesc/util/XercesDefs.hpp>

// What every use of Xerces in this layer shares.
namespace XercesSupport {

// Xerces is started once for the life of the process.
void initialize();

// Whether the processor has the AVX registers' upper halves (read once).
extern const bool hasUpperVectorState;

// The C library copies the parser's text with AVX-512 and leaves the
// registers' upper halves in use; on such processors every plain SSE
// instruction after that (ours and Qt's) waits for a change of state, which
// cost a fifth of a whole read. Called where the parser hands over to us.
inline void clearUpperVectorState()
{
#if defined(__x86_64__)
    if (hasUpperVectorState)
        // Keeps the lower halves, all that SSE code uses; the clobbers keep
        // the compiler from holding anything wider across it.
        asm volatile("vzeroupper" ::: "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9",
                     "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
#endif
}

inline QString toQString(const XMLCh *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// A view over the parser's text, without copying (XMLCh is char16_t).
inline QStringView view(const XMLCh *text)
{
    return text ? QStringView(text) : QStringView();
}

inline QStringView view(const XMLCh *text, XMLSize_t length)
{
    return QStringView(text, qsizetype(length));
}

// Whether the parser's null-terminated name is the name given, compared in
// place: not measured first.
inline bool isNamed(const XMLCh *name, QStringView given)
{
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (name[i] != given[i].unicode())
            return false; // a shorter name stops at its end
    }
    return name[given.size()] == 0;
}

// Valid while text lives and is not changed.
inline const XMLCh *toXMLCh(const QString &text)
{
    return reinterpret_cast<const XMLCh *>(text.utf16());
}

// Our negative error codes: the parser's own code, offset by its kind.
enum ErrorKind { SyntaxError = 1000, ValidityError = 2000, OtherError = 3000, LayerError = 4000 };
int errorCode(unsigned int code, const XMLCh *domain);
// Errors this layer raises itself.
const int kRefusedEntity = -(LayerError + 1);
const int kUnreadableFile = -(LayerError + 2);
const int kEmptyFile = -(LayerError + 3);

// Entity expansions allowed in one parse; more fail it ("billion laughs").
const unsigned int kEntityExpansionLimit = 50000;

} // namespace XercesSupport
