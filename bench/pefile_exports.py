#!/usr/bin/python3
"""Lists a DLL's export names with pefile, as "ORDINAL<TAB>NAME" lines.

Only the headers and the export directory are parsed (fast_load, then the
export entry alone). pefile stops at 0x2000 exports by default and takes a
run of one address as damage; both caps are raised so every name is listed.
"""
import sys

import pefile

UNLIMITED = 1 << 32

pe = pefile.PE(sys.argv[1], fast_load=True, max_symbol_exports=UNLIMITED, max_repeated_symbol=UNLIMITED)
pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]])
lines = b"".join(b"%d\t%s\n" % (symbol.ordinal, symbol.name) for symbol in pe.DIRECTORY_ENTRY_EXPORT.symbols
                 if symbol.name is not None)
sys.stdout.buffer.write(lines)
