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
// Reads the whole file the stream (made by zo_open_buffered_file) reads into p_buffer,
// through the stream's own descriptor, and makes the stream read p_buffer from then on and
// let go of the file. Taken only when the file is the one p_expected describes, of p_size
// bytes, both before and after the read; else false and the stream reads its file as before.
// p_buffer must outlive the stream.
bool zo_buffered_file_take_into_memory(fz_stream *p_stream, unsigned char *p_buffer, size_t p_size,
                                       const ZoFileIdentity &p_expected);
