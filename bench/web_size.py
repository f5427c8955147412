"""The web build's download: wasm + data, gzipped as a server sends them (level 9), beside the
raw sizes. A row of `make bench`'s table when build/web/ holds a build (make web), else none."""
import gzip
import os

GOAL_BYTES = 4 * 1000 * 1000


def gzipped_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), compresslevel=9, mtime=0))


def web_size_row(root):
    web = os.path.join(root, "build", "web")
    parts = [os.path.join(web, "grabline." + ext) for ext in ("wasm", "data")]
    if not all(os.path.exists(p) for p in parts):
        print("web size: skipped (no build/web/: make web builds it)", flush=True)
        return None
    raw = [os.path.getsize(p) for p in parts]
    packed = [gzipped_size(p) for p in parts]
    mb = lambda n: f"{n / 1e6:.2f} MB"
    total = sum(packed)
    return ("web download, wasm + data gzipped", f"{mb(total)} (wasm {mb(packed[0])} + data "
            f"{mb(packed[1])})", f"raw {mb(raw[0])} + {mb(raw[1])}", "", "≤ 4 MB",
            total <= GOAL_BYTES)


if __name__ == "__main__":
    print(web_size_row(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
