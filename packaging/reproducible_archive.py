"""Zip and gzip'd tar archives that are the same bytes whenever and wherever
they are built: members in sorted order, every time stamp the source date
epoch, owners root with no names, modes 0644 (0755 for what is executable
and for folders), no build path or host name inside.

The epoch is $SOURCE_DATE_EPOCH when it is set (the build sets it to the
last commit's time), else the last commit's time of this checkout, else
1980-01-01, the earliest time a zip can hold.

    from reproducible_archive import Member, write_zip, write_tar_gz
    write_zip("out.zip", [Member.of_file("README.md", "README.md")])

A zip that another tool wrote (CPack's, pip's) is rewritten so, in place,
and so are the headers of an ar archive's members (a .deb's):

    python3 packaging/reproducible_archive.py rewrite-zip FILE.zip...
    python3 packaging/reproducible_archive.py rewrite-ar FILE.deb...

Every archive is written to FILE.partial first and then renamed, so an
interrupted build never leaves a truncated FILE that looks finished. The
builders that use this module report a failure with fail(), one way for
all of them.
"""

import gzip
import io
import os
import subprocess
import sys
import tarfile
import time
import zipfile

ZIP_EPOCH = 315532800  # 1980-01-01T00:00:00Z
_SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def source_date_epoch():
    """Seconds since 1970 that every member's time stamp is set to."""
    given = os.environ.get("SOURCE_DATE_EPOCH")
    if given:
        return int(given)
    try:
        # Only a checkout of this source tree itself: an unpacked tarball
        # inside some other repository must not take that one's commit.
        top = subprocess.run(["git", "-C", _SOURCE, "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=True)
        if os.path.realpath(top.stdout.strip()) != os.path.realpath(_SOURCE):
            return ZIP_EPOCH
        done = subprocess.run(["git", "-C", _SOURCE, "log", "-1", "--format=%ct"],
                              capture_output=True, text=True, check=True)
        return int(done.stdout.strip())
    except (OSError, subprocess.CalledProcessError, ValueError):
        return ZIP_EPOCH


class Member:
    """One file of an archive: its name inside, its bytes, and whether it is
    executable."""

    def __init__(self, name, data, executable=False):
        if name.startswith("/") or ".." in name.split("/"):
            raise ValueError(f"archive member {name!r} is not a relative path")
        self.name, self.data, self.executable = name, data, executable

    @classmethod
    def of_file(cls, name, path):
        with open(path, "rb") as f:
            data = f.read()
        return cls(name, data, os.access(path, os.X_OK))

    @property
    def mode(self):
        return 0o755 if self.executable else 0o644


def members_of_tree(prefix, folder):
    """Every file under `folder`, named `prefix`/its path relative to
    `folder`; caches of Python byte code left out."""
    found = []
    for root, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if d != "__pycache__"]
        for name in files:
            if name.endswith(".pyc"):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder).replace(os.sep, "/")
            found.append(Member.of_file(f"{prefix}/{relative}" if prefix else relative, path))
    return found


def _sorted_unique(members):
    by_name = {}
    for member in members:
        if member.name in by_name:
            raise ValueError(f"archive member {member.name!r} given twice")
        by_name[member.name] = member
    return [by_name[name] for name in sorted(by_name)]


def _folders_of(members):
    """Every folder above a member, as "a/", "a/b/", sorted."""
    folders = set()
    for member in members:
        parts = member.name.split("/")[:-1]
        for n in range(1, len(parts) + 1):
            folders.add("/".join(parts[:n]) + "/")
    return sorted(folders)


def _group(name, last):
    return max((n for n, start in enumerate(last, 1) if name.startswith(start)), default=0)


def zip_bytes(members, epoch=None, folders=False, last=()):
    """The zip of `members` as bytes; with `folders`, an entry for each
    folder too (some readers want them). Members whose names start with
    an entry of `last` come after all others, grouped in the order of
    `last` by the latest entry they match (a wheel's .dist-info/, then its
    .dist-info/RECORD); each group in sorted order."""
    epoch = source_date_epoch() if epoch is None else epoch
    stamp = time.gmtime(max(epoch, ZIP_EPOCH))[:6]
    members = _sorted_unique(members)
    entries = [(name, None) for name in _folders_of(members)] if folders else []
    entries += [(m.name, m) for m in members]
    entries.sort(key=lambda entry: (_group(entry[0], last), entry[0]))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, member in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # Unix, so that the modes below are read
            if member is None:
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
            else:
                info.external_attr = (0o100000 | member.mode) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, member.data, compresslevel=9)
    return out.getvalue()


def fail(message):
    """Ends the builder that runs: its name and the message on stderr,
    status 1."""
    sys.stderr.write(f"{os.path.basename(sys.argv[0])}: {message}\n")
    sys.exit(1)


def write_whole(path, write):
    """Calls write(file) on PATH.partial, in PATH's folder (made if need be),
    then renames it to PATH."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    partial = path + ".partial"
    try:
        with open(partial, "wb") as f:
            write(f)
        os.replace(partial, path)
    finally:
        if os.path.exists(partial):
            os.remove(partial)


def write_zip(path, members, epoch=None, folders=False, last=()):
    data = zip_bytes(members, epoch, folders, last)
    write_whole(path, lambda f: f.write(data))


def members_of_zip(path):
    """The files of an existing zip as members (executable where any of
    its execute bits is set), and whether it holds entries for folders."""
    members, folders = [], False
    with zipfile.ZipFile(path) as archive:
        for info in archive.infolist():
            if info.is_dir():
                folders = True
                continue
            mode = info.external_attr >> 16 if info.create_system == 3 else 0
            members.append(Member(info.filename, archive.read(info), bool(mode & 0o111)))
    return members, folders


def rewrite_zip(path, epoch=None, last=()):
    """Rewrites a zip made by another tool in place, as write_zip writes
    one: sorted, the epoch's time stamps, modes 0644 and 0755, folder
    entries kept if it had them."""
    members, folders = members_of_zip(path)
    write_zip(path, members, epoch, folders, last)


def rewrite_ar(path, epoch=None):
    """Rewrites the header of each member of an ar archive in place: the
    epoch's time, owner and group 0, mode 0644 (what dpkg-deb writes), so
    that no umask or clock of the packing reaches a .deb's outer layer.
    Names, sizes and contents stay."""
    epoch = source_date_epoch() if epoch is None else epoch
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if not data.startswith(b"!<arch>\n"):
        raise ValueError(f"{path}: not an ar archive")
    at = 8
    while at < len(data):
        header = data[at:at + 60]
        if len(header) != 60 or header[58:60] != b"`\n":
            raise ValueError(f"{path}: a member header at byte {at} is malformed")
        size = int(header[48:58].decode("ascii"))
        fields = (f"{epoch:<12d}{0:<6d}{0:<6d}{'100644':<8}").encode("ascii")
        data[at + 16:at + 48] = fields
        at += 60 + size + (size & 1)
    write_whole(path, lambda f: f.write(data))


def write_tar_gz(path, members, epoch=None):
    """A gzip'd ustar archive of `members`, with an entry for each folder."""
    epoch = source_date_epoch() if epoch is None else epoch
    members = _sorted_unique(members)
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.USTAR_FORMAT) as archive:
        entries = [(name, None) for name in _folders_of(members)] + [(m.name, m) for m in members]
        for name, member in sorted(entries, key=lambda entry: entry[0]):
            info = tarfile.TarInfo(name.rstrip("/"))
            info.mtime = epoch
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            if member is None:
                info.type = tarfile.DIRTYPE
                info.mode = 0o755
                archive.addfile(info)
            else:
                info.mode = member.mode
                info.size = len(member.data)
                archive.addfile(info, io.BytesIO(member.data))
    def compress(f):
        # No file name and a fixed time in the gzip header.
        with gzip.GzipFile(filename="", mode="wb", fileobj=f, mtime=epoch,
                           compresslevel=9) as compressed:
            compressed.write(raw.getvalue())
    write_whole(path, compress)


def main(argv):
    commands = {"rewrite-zip": rewrite_zip, "rewrite-ar": rewrite_ar}
    if len(argv) < 2 or argv[0] not in commands:
        sys.stderr.write("usage: reproducible_archive.py rewrite-zip FILE.zip...\n"
                         "       reproducible_archive.py rewrite-ar FILE.deb...\n")
        return 2
    for path in argv[1:]:
        commands[argv[0]](path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
