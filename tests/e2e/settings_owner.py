# SPDX-License-Identifier: MIT
"""End-to-end: the settings file as the real program saves it when a logout (SIGTERM) closes the
window, in the homes it meets: root with a user's HOME (su without "-", sudo keeping HOME), a
file with an access control list and extended attributes, CR LF line endings, a user's own files
beside it, and a save that cannot be made, which says why in one line.
Cases that need root skip with the reason when not run as root.
Usage: settings_owner.py CINDROVA"""

import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

from desktop import Checks, run

exe = sys.argv[1]
NAME = "." + os.path.basename(exe)
USER = 65534
checks = Checks()
root = os.getuid() == 0
tmp = tempfile.mkdtemp(prefix="cindrova-owner-")
os.chmod(tmp, 0o755)
HOUR_AGO = time.time() - 3600
# A session has its runtime folder; without it Qt adds a line of its own to stderr.
runtime = tempfile.mkdtemp(prefix="cindrova-xdg-")


def save_in(home):
    """Runs the program with this HOME until its window shows, ends it with SIGTERM, and gives
    its status and the lines it wrote on stderr."""
    env = dict(os.environ, HOME=home, ALSOFT_DRIVERS="null", XDG_RUNTIME_DIR=runtime)
    proc = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    try:
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and proc.poll() is None:
            if run("xdotool", "search", "--onlyvisible", "--pid", str(proc.pid), "--name",
                   "^Cindrova$", check=False):
                break
            time.sleep(0.2)
        time.sleep(0.5)
        proc.send_signal(signal.SIGTERM)
        status = proc.wait(20)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    return status, [line for line in proc.stderr.read().splitlines() if line]


def user_home(name):
    """A home folder that belongs to the unprivileged user."""
    path = os.path.join(tmp, name)
    os.makedirs(path)
    os.chown(path, USER, USER)
    return path


def skip(name, why):
    print(f"SKIP {name}: {why}", flush=True)


def said_once(lines, *words):
    return len(lines) == 1 and "not saved" in lines[0] and all(w in lines[0] for w in words)


# Root with a user's HOME where the user planted a link to a file of root's: the file stays as it
# was, the link stays a link, and the refusal is said.
if not root:
    skip("a link to root's file", "not running as root")
else:
    home = user_home("link")
    victim = os.path.join(tmp, "passwd")
    with open(victim, "w") as f:
        f.write("root:x:0:0:root:/root:/bin/bash\n")
    os.chmod(victim, 0o644)
    os.symlink(victim, os.path.join(home, NAME))
    os.lchown(os.path.join(home, NAME), USER, USER)
    status, lines = save_in(home)
    checks.check("root, a link to root's file: the file is left as it was",
                 open(victim).read() == "root:x:0:0:root:/root:/bin/bash\n"
                 and os.stat(victim).st_uid == 0, open(victim).read()[:200])
    checks.check("root, a link to root's file: the link stays",
                 os.path.islink(os.path.join(home, NAME)))
    checks.check("root, a link to root's file: one line says it was not saved and why",
                 status == 0 and said_once(lines, "Permission denied"), f"{status} {lines}")

# Root with a user's HOME and no settings file yet: the file made is the user's.
if not root:
    skip("root makes the user's first file", "not running as root")
else:
    home = user_home("first")
    status, lines = save_in(home)
    path = os.path.join(home, NAME)
    st = os.stat(path) if os.path.exists(path) else None
    checks.check("root, no file yet: the new file belongs to the home's owner",
                 st is not None and st.st_uid == USER and stat.S_ISREG(st.st_mode)
                 and lines == [], f"{st and (st.st_uid, st.st_gid)} {lines}")

# Root with a user's HOME holding a file of root's (an earlier run as root): the user could not
# write it, so root does not either.
if not root:
    skip("root's file in the user's home", "not running as root")
else:
    home = user_home("rootfile")
    path = os.path.join(home, NAME)
    with open(path, "w") as f:
        f.write("[TApplication.FormSettings]\nMenuMute_Checked=1\n")
    os.chmod(path, 0o644)
    status, lines = save_in(home)
    checks.check("root, root's file in the user's home: left as it was, and said",
                 open(path).read() == "[TApplication.FormSettings]\nMenuMute_Checked=1\n"
                 and said_once(lines, "may not write"), f"{lines}")

# The user's own files beside the settings file, or beside the file it links to in a dotfiles
# folder, with names like those of a save's temporary file: none is removed.
home = user_home("dotfiles") if root else os.path.join(tmp, "dotfiles")
os.makedirs(os.path.join(home, "dotfiles"), exist_ok=True)
theirs = [os.path.join(home, n) for n in ("..cindrova.backup", ".cindrova.Backup", NAME + ".backup")]
theirs += [os.path.join(home, "dotfiles", n) for n in (".conf.backup", ".conf.Ab3dE9")]
for path in theirs:
    with open(path, "w") as f:
        f.write("[TApplication.FormSettings]\nmine\n")
    os.utime(path, (HOUR_AGO, HOUR_AGO))
os.symlink("dotfiles/conf", os.path.join(home, NAME))
if root:
    for dirpath, dirnames, filenames in os.walk(home):
        for n in dirnames + filenames:
            os.lchown(os.path.join(dirpath, n), USER, USER)
status, lines = save_in(home)
gone = [os.path.basename(p) for p in theirs if not os.path.exists(p)]
checks.check("the user's files beside the settings file and its link's target are all kept",
             gone == [], f"removed {gone}")
checks.check("and the settings went into the link's target",
             os.path.islink(os.path.join(home, NAME))
             and os.path.exists(os.path.join(home, "dotfiles", "conf")), f"{lines}")

# CR LF endings, another program's section included: every line keeps its ending.
home = os.path.join(tmp, "crlf")
os.makedirs(home)
path = os.path.join(home, NAME)
crlf_text = "; written on another system\r\n\r\n[Other]\r\nA=1\r\n\r\n[TApplication.FormSettings]\r\n" \
            "MenuMute_Checked=1\r\n"
with open(path, "wb") as f:
    f.write(crlf_text.encode())
status, lines = save_in(home)
saved = open(path, "rb").read().decode()
bare_lf = saved.replace("\r\n", "").count("\n")
checks.check("a CR LF file stays CR LF, other sections included",
             saved.startswith(crlf_text) and bare_lf == 0 and saved.count("\r\n") > 10,
             repr(saved[:160]))

# An access control list and an extended attribute: kept, and the group gains no write.
home = os.path.join(tmp, "acl")
os.makedirs(home)
path = os.path.join(home, NAME)
with open(path, "w") as f:
    f.write("[TApplication.FormSettings]\nMenuMute_Checked=1\n")
os.chmod(path, 0o640)
acl_ok = shutil.which("setfacl") is not None and subprocess.run(
    ["setfacl", "-m", f"u:{USER}:rw", path], capture_output=True).returncode == 0
try:
    os.setxattr(path, "user.origin", b"kept by the user")
    xattr_ok = True
except OSError:
    xattr_ok = False
if not acl_ok and not xattr_ok:
    skip("access control list and extended attributes",
         "setfacl is missing or the temporary folder's file system keeps neither")
else:
    acl_before = run("getfacl", "-c", path, check=False) if acl_ok else ""
    status, lines = save_in(home)
    st = os.stat(path)
    checks.check("an access control list and extended attributes: the file is saved",
                 "MenuRed_Checked=1" in open(path).read() and lines == [], f"{lines}")
    if acl_ok:
        checks.check("the access control list is kept", run("getfacl", "-c", path,
                                                             check=False) == acl_before,
                     run("getfacl", "-c", path, check=False))
        checks.check("the group bits are the list's mask, as before",
                     stat.S_IMODE(st.st_mode) == 0o660, oct(stat.S_IMODE(st.st_mode)))
    if xattr_ok:
        value = os.getxattr(path, "user.origin") if "user.origin" in os.listxattr(path) else b""
        checks.check("the extended attribute is kept", value == b"kept by the user", repr(value))

# A save that fails says so once, with the reason: a file whose owner took the write bit away.
home = os.path.join(tmp, "readonly")
os.makedirs(home)
path = os.path.join(home, NAME)
with open(path, "w") as f:
    f.write("[TApplication.FormSettings]\nMenuMute_Checked=1\n")
os.chmod(path, 0o444)
status, lines = save_in(home)
checks.check("a write-protected file: left as it was, and one line says why",
             open(path).read() == "[TApplication.FormSettings]\nMenuMute_Checked=1\n"
             and said_once(lines, path), f"{lines}")

shutil.rmtree(tmp, ignore_errors=True)
shutil.rmtree(runtime, ignore_errors=True)
sys.exit(checks.finish())
