// The form descriptions live in this library's Qt resources; this file only
// gives the library a translation unit of its own.
namespace tessaly_forms {
int anchor = 0;
}
