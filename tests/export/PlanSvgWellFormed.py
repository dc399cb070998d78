#!/usr/bin/python3
"""The plan view of every bundled example, with and without a contour grid, and of a problem
whose title holds markup characters, a control character and a Latin-1 letter, parsed by a
real XML parser: each must be well-formed SVG 1.1 with the items the plan promises.

usage: PlanSvgWellFormed.py RENDER SOURCE_DIR WORK_DIR
"""
import pathlib
import subprocess
import sys
import xml.dom.minidom

SVG_NS = "http://www.w3.org/2000/svg"


def render(tool, data, svg, *extra):
    subprocess.run([tool, str(data), str(svg), *extra], check=True)
    return xml.dom.minidom.parse(str(svg))


def classes(document, name):
    return [e for e in document.getElementsByTagName("*") if e.getAttribute("class") == name]


def check(document, label, title, contours):
    problems = []
    root = document.documentElement
    if root.tagName != "svg" or root.namespaceURI != SVG_NS or root.getAttribute("version") != "1.1":
        problems.append("the root is not an SVG 1.1 <svg> element")
    view = root.getAttribute("viewBox").split()
    if len(view) != 4 or view[2] != root.getAttribute("width") or view[3] != root.getAttribute("height"):
        problems.append("viewBox %r does not match the size" % root.getAttribute("viewBox"))
    titles = root.getElementsByTagName("title")
    shown = titles[0].firstChild.data if titles and titles[0].firstChild else ""
    if shown != title:
        problems.append("title %r, expected %r" % (shown, title))
    if not classes(document, "area"):
        problems.append("no loaded area")
    if not classes(document, "point"):
        problems.append("no settlement point")
    if len(classes(document, "largest-point")) != 1:
        problems.append("not one largest point")
    drawn = len(classes(document, "contour"))
    if contours and drawn == 0:
        problems.append("no contour")
    if not contours and drawn != 0:
        problems.append("contours without a grid")
    texts = " ".join(t.toxml() for t in root.getElementsByTagName("text"))
    for word in ("Legend", ">N<"):
        if word not in texts:
            problems.append("no %r" % word)
    for problem in problems:
        print("%s: %s" % (label, problem))
    return not problems


def main():
    tool, source, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    work.mkdir(parents=True, exist_ok=True)
    ok = True
    examples = sorted((source / "examples").glob("*/*.dat"))
    if len(examples) < 3:
        print("expected the bundled examples under %s" % (source / "examples"))
        return 1
    for data in examples:
        title = data.read_bytes().split(b"\n")[0].rstrip(b"\r").decode("latin-1").strip()
        for extra, contours in (((), False), (("--grid", "25", "25"), True)):
            label = "%s%s" % (data.name, " with a grid" if contours else "")
            svg = work / ("%s%s.svg" % (data.stem, "-grid" if contours else ""))
            ok &= check(render(tool, data, svg, *extra), label, title, contours)

    # The first title line replaced: markup characters, a control character, a Latin-1 byte.
    lines = (source / "examples/warehouse-us/warehouse.dat").read_bytes().split(b"\n")
    lines[0] = b"A<B> & \"C\" 'D'\x01 CAF\xc9"
    hostile = work / "hostile.dat"
    hostile.write_bytes(b"\n".join(lines))
    ok &= check(render(tool, hostile, work / "hostile.svg", "--grid", "12", "12"), "hostile title",
                "A<B> & \"C\" 'D' CAF\u00c9", True)
    print("all plan views well-formed" if ok else "malformed or incomplete plan views")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
