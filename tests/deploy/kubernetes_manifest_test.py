#!/usr/bin/env python3
"""The Kubernetes recipe, which cannot run here: its manifest parses, the shards are an Indexed
Job that runs the container image with the index variable and a shard count that matches its
completions, and a merge Job merges what they write. Usage: deploy_recipes_test.py MANIFEST"""
import re
import sys

try:
    import yaml
except ImportError:
    print("SKIP: no YAML reader for Python (Debian: python3-yaml)")
    sys.exit(77)


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


with open(sys.argv[1], encoding="utf-8") as f:
    docs = [d for d in yaml.safe_load_all(f) if d]
jobs = {d["metadata"]["name"]: d for d in docs if d.get("kind") == "Job"}
shards = [d for d in jobs.values() if d["spec"].get("completionMode") == "Indexed"]
if len(shards) != 1:
    fail("expected one Indexed Job for the shards, got %d" % len(shards))
indexed = shards[0]["spec"]  # the Job's desired state, in Kubernetes' own field name
container = indexed["template"]["spec"]["containers"][0]
command = " ".join(container.get("command", []) + container.get("args", []))
if not container.get("image", "").startswith("grapple-arena-simulate"):
    fail("the shards do not run the simulator's image: %r" % container.get("image"))
if "JOB_COMPLETION_INDEX" not in command:
    fail("the shards do not name JOB_COMPLETION_INDEX: " + command)
count = re.search(r"--shards (\d+)", command)
if not count or int(count.group(1)) != indexed["completions"]:
    fail("--shards does not match completions (%s): %s" % (indexed["completions"], command))
merges = [d for d in jobs.values() if "simulate merge" in " ".join(
    d["spec"]["template"]["spec"]["containers"][0].get("args", []))]
if len(merges) != 1:
    fail("expected one Job that runs simulate merge, got %d" % len(merges))
env = {e["name"]: e["value"] for e in merges[0]["spec"]["template"]["spec"]["containers"][0].get("env", [])}
if env.get("SHARDS") != str(indexed["completions"]):
    fail("the merge waits for %s shards, the Indexed Job makes %s" % (env.get("SHARDS"), indexed["completions"]))
print("PASS")
