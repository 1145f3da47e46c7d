// A file opened for MuPDF to parse, read through a buffer that seeks within itself.
#pragma once

#include <mupdf/fitz.h>

#include <cstddef>

// Which file an open descriptor reads and how it was when looked at: a file replaced under
// its name, or written to, no longer matches.
struct ZoFileIdentity
{
    unsigned long long device;
    unsigned long long inode;
    long long size;
    long long modifiedSeconds;
    long long modifiedNanoseconds;
};

bool zo_file_identity_equal(const ZoFileIdentity &p_a, const ZoFileIdentity &p_b);
// The identity of the file the descriptor reads; false when it cannot be told.
bool zo_file_identity_of(int p_descriptor, ZoFileIdentity *p_identity);

// MuPDF's own file stream forgets its buffer on every seek, and its parser seeks before
// every object it reads: a page tree of a million pages costs two system calls per
// object. This stream keeps its last window of the file and serves seeks that land inside
// it from memory. p_opened, when given, receives the identity of the file opened; with
// p_expected the file must be that one, else the open fails. Throws when the file cannot be
// opened.
fz_stream *zo_open_buffered_file(fz_context *p_ctx, const char *p_path, ZoFileIdentity *p_opened = nullptr,
                                 const ZoFileIdentity *p_expected = nullptr);
// Whether the file the stream (made by zo_open_buffered_file) reads still has p_expected's
// identity.
bool zo_buffered_file_unchanged(fz_stream *p_stream, const ZoFileIdentity &p_expected);
// Makes the stream (made by zo_open_buffered_file) read p_copyPath from now on instead of its
// file: a copy of it, made through p_copiedFrom, an open descriptor. Taken only when
// p_copiedFrom and the stream's descriptor are both the file p_expected describes, unchanged
// since the stream opened it, and p_copyPath is another regular file of the same size; else
// false and the stream reads on as before. The identity of the copy into *p_copied.
bool zo_buffered_file_switch(fz_stream *p_stream, const char *p_copyPath, int p_copiedFrom,
                             const ZoFileIdentity &p_expected, ZoFileIdentity *p_copied);
// A new descriptor (close-on-exec; the caller closes it) on the file the stream (made by
// zo_open_buffered_file) reads, when that file still has p_expected's identity; else -1.
int zo_buffered_file_duplicate(fz_stream *p_stream, const ZoFileIdentity &p_expected);
// Makes the stream (made by zo_open_buffered_file) read p_data, the whole file, from now on
// and close its file. Taken only when p_readFrom, the descriptor the bytes were read through,
// and the stream's descriptor are both the file p_expected describes, unchanged, and p_size
// is its size; else false and the stream reads on as before. p_data must outlive the stream.
bool zo_buffered_file_switch_to_memory(fz_stream *p_stream, const unsigned char *p_data, size_t p_size,
                                       int p_readFrom, const ZoFileIdentity &p_expected);
