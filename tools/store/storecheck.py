"""What a store file still holds, read the way the game's recovery reads it, for the store loops."""
import sqlite3
import struct

FLOAT_MAX = 3.4028234663852886e38


def _text(raw):
    if isinstance(raw, bytes):
        return raw.decode("utf-8", "replace")
    return raw


def _row(key, kind, value):
    """The (key, value) the game accepts from a damaged file, or None."""
    if not isinstance(key, bytes) or not isinstance(kind, int):
        return None
    if kind == 0 and isinstance(value, int) and -2**31 <= value < 2**31:
        return _text(key), ("int", value)
    if kind == 1 and isinstance(value, (int, float)) and not isinstance(value, bool):
        v = float(value)
        if v != v or abs(v) == float("inf"):
            return _text(key), ("float", 0.0)  # the dump prints what is not finite as 0
        if abs(v) > FLOAT_MAX:
            return None
        return _text(key), ("float", struct.unpack("f", struct.pack("f", v))[0])
    if kind == 2 and isinstance(value, bytes):
        return _text(key), ("text", _text(value))
    return None


def readable(path):
    """Every key and value that can still be read from the store file at `path` (opened read-only)."""
    try:
        db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    except sqlite3.Error:
        return {}
    db.text_factory = bytes
    found = {}
    try:
        db.execute("PRAGMA writable_schema=ON")
        tables = [b"kv"]
        try:
            for (name,) in db.execute("SELECT name FROM sqlite_schema WHERE type = 'table'"):
                if name != b"kv" and not name.startswith(b"sqlite_"):
                    tables.append(name)
        except sqlite3.Error:
            pass
        for table in tables:
            # One seek per row, as the game reads a damaged file: a rowid that cannot be reached is
            # stepped over, by one for a while, then in growing steps.
            quoted = '"' + table.decode("utf-8", "replace").replace('"', '""') + '"'
            query = "SELECT rowid, key, type, value FROM %s WHERE rowid >= ? ORDER BY rowid LIMIT 1" % quoted
            nxt, skip, failures = -2**63, 1, 0
            for _ in range(100000):
                try:
                    row = db.execute(query, (nxt,)).fetchone()
                except sqlite3.OperationalError as e:
                    if "no such" in str(e):
                        break
                    row = False
                except sqlite3.DatabaseError:
                    row = False
                if row is None:
                    break
                if row:
                    rowid, key, kind, value = row
                    got = _row(key, kind, value)
                    if got and got[0] not in found:
                        found[got[0]] = got[1]
                    if rowid == 2**63 - 1:
                        break
                    nxt, skip, failures = rowid + 1, 1, 0
                    continue
                if nxt == -2**63:
                    nxt = 0
                if nxt > 2**63 - 1 - skip:
                    break
                nxt += skip
                failures += 1
                if failures > 64:
                    skip *= 2
    finally:
        db.close()
    return found


def from_dump(store):
    """The dump's "store" section in the same form."""
    out = {}
    for key, entry in store.items():
        value = entry["value"]
        if entry["type"] == "float":
            value = struct.unpack("f", struct.pack("f", float(value)))[0]
        out[key] = (entry["type"], value)
    return out
