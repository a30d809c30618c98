#!/usr/bin/python3
"""Reads an iCalendar file with Debian's python3-icalendar and prints what a
calendar program takes from it, as JSON, for the export tests."""
import json
import sys

import icalendar


def text(component, name):
    value = component.get(name)
    return None if value is None else str(value)


def main(path):
    with open(path, "rb") as file:
        calendar = icalendar.Calendar.from_ical(file.read())
    result = {
        "version": text(calendar, "version"),
        "prodid": text(calendar, "prodid"),
        "name": text(calendar, "name"),
        "events": [],
        "todos": [],
    }
    for event in calendar.walk("VEVENT"):
        categories = event.get("categories")
        related = event.get("related-to")
        if related is None:
            related = []
        elif not isinstance(related, list):
            related = [related]
        start = event.decoded("dtstart")
        end = event.decoded("dtend")
        result["events"].append({
            "uid": text(event, "uid"),
            "summary": text(event, "summary"),
            # This version splits at every comma, escaped or not.
            "categories": None if categories is None
            else ",".join(str(category) for category in categories.cats),
            "description": text(event, "description"),
            "color": text(event, "color"),
            "dtstart": start.isoformat(),
            "dtend": end.isoformat(),
            "allDay": type(start).__name__ == "date" and type(end).__name__ == "date",
            "dtstamp": event.decoded("dtstamp").isoformat(),
            "related": [{"reltype": value.params.get("RELTYPE"), "uid": str(value)}
                        for value in related],
        })
    for todo in calendar.walk("VTODO"):
        start = todo.get("dtstart")
        result["todos"].append({
            "uid": text(todo, "uid"),
            "summary": text(todo, "summary"),
            "description": text(todo, "description"),
            "percent": int(todo.decoded("percent-complete")),
            "status": text(todo, "status"),
            "dtstart": None if start is None else todo.decoded("dtstart").isoformat(),
            "due": todo.decoded("due").isoformat(),
            "related": text(todo, "related-to"),
        })
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
