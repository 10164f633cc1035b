// The archive-aware stream set: every asset path that passes through a folder
// shipped as "<folder>.<extension>" is read from that archive, every other path
// from disk. Also the table selection and the archive cache.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include "platform/streams.h"

constexpr int OPEN_FILE_LIMIT = 512;
constexpr int ARCHIVE_CACHE_LIMIT = 512;
constexpr int ROUTED_FIND_LIMIT = 512;
constexpr size_t ROUTE_PATH_MAX = 256;  // path bytes with the zero byte
constexpr uint32_t OPEN_FILE_HANDLE_BITS = 0xF0000000;

// A given table replaces ActiveStreamFunctions; nullptr installs the routed set.
int SelectStreamFunctions(const StreamFunctions* table);
const StreamFunctions& RoutedStreamFunctions();
// Closes every cached archive no open file or search uses. Always 0.
int FlushArchiveCache();

StreamHandle OpenRoutedStream(const char* path, int cacheFlag, int unused, int asyncFlag);
std::unique_ptr<AssetSource> LocateRoutedAsset(const char* path);
int RoutedStreamClose(StreamHandle h);
int64_t RoutedStreamTell(StreamHandle h);
int RoutedStreamSeek(StreamHandle h, int64_t offset, int origin);
int64_t RoutedStreamRead(void* buffer, size_t elementSize, size_t count, StreamHandle h);
int RoutedStreamEof(StreamHandle h);
int RoutedStreamIdle(StreamHandle h);
int StreamChangeDir(const char* path);
int StreamGetDir(char* buffer, size_t size);
FindHandle RoutedFindFirst(const char* pattern, FindResult* result);
int RoutedFindNext(FindHandle find, FindResult* result);
int RoutedFindClose(FindHandle find);

// The absolute form of a path: the working folder joined with the path,
// "." and ".." resolved, components in their own case, '/' between them.
// False when the result does not fit ROUTE_PATH_MAX.
bool BuildFullPath(const char* path, std::string* out);

// Where routing sends a path: the archive's cache slot and the name inside
// it, or -1 when the path is not archived. Takes an archive reference.
int RouteArchivePath(const char* path, std::string* nameInArchive);

// Counts for tests and the benchmark.
int OpenFileCount();
int CachedArchiveCount();
