#include "schemamigrations.h"

namespace korvelund {

const QList<QStringList>& schemaMigrations() {
    static const QList<QStringList> steps = {
        {
            QStringLiteral("CREATE TABLE korvelund.plans ("
                           " id serial PRIMARY KEY,"
                           " name text NOT NULL UNIQUE,"
                           " base_date date NOT NULL,"
                           " day_width integer NOT NULL,"
                           " version bigint NOT NULL DEFAULT 0)"),
            // label and day_cells joined by a tab are the row's line in ORDERS.TXT.
            QStringLiteral("CREATE TABLE korvelund.plan_rows ("
                           " plan_id integer NOT NULL REFERENCES korvelund.plans (id)"
                           "  ON DELETE CASCADE,"
                           " row_no integer NOT NULL CHECK (row_no >= 1),"
                           " label bytea NOT NULL,"
                           " day_cells bytea NOT NULL,"
                           " PRIMARY KEY (plan_id, row_no))"),
        },
        {
            // Each row carries the plan version that last wrote it: a change
            // to some rows checks only those, so changes to different rows
            // never refuse each other.
            QStringLiteral("ALTER TABLE korvelund.plan_rows"
                           " ADD COLUMN version bigint NOT NULL DEFAULT 0"),
            // What the last write was (an edit, a sort, the roll …), for the history.
            QStringLiteral("ALTER TABLE korvelund.plans"
                           " ADD COLUMN change_kind text NOT NULL DEFAULT 'edit'"),
            // The history: one entry per change, one line per row it changed,
            // with the row's bytes before and after. Written by the triggers
            // below in the change's own transaction, as the schema's owner:
            // a planner may read the history but not write or delete it.
            QStringLiteral("CREATE TABLE korvelund.plan_changes ("
                           " plan_id integer NOT NULL REFERENCES korvelund.plans (id)"
                           "  ON DELETE CASCADE,"
                           " version bigint NOT NULL,"
                           " changed_at timestamptz NOT NULL,"
                           " db_user text NOT NULL,"
                           " application text NOT NULL,"
                           " client_address inet,"
                           " kind text NOT NULL,"
                           " old_base_date date NOT NULL,"
                           " base_date date NOT NULL,"
                           " old_day_width integer NOT NULL,"
                           " day_width integer NOT NULL,"
                           " PRIMARY KEY (plan_id, version))"),
            QStringLiteral("CREATE TABLE korvelund.plan_change_rows ("
                           " plan_id integer NOT NULL,"
                           " version bigint NOT NULL,"
                           " row_no integer NOT NULL,"
                           " old_label bytea NOT NULL,"
                           " old_day_cells bytea NOT NULL,"
                           " label bytea NOT NULL,"
                           " day_cells bytea NOT NULL,"
                           " PRIMARY KEY (plan_id, version, row_no),"
                           " FOREIGN KEY (plan_id, version)"
                           "  REFERENCES korvelund.plan_changes ON DELETE CASCADE)"),
            QStringLiteral("CREATE INDEX plan_change_rows_by_row"
                           " ON korvelund.plan_change_rows (plan_id, row_no, version)"),
            QStringLiteral("CREATE FUNCTION korvelund.record_plan_change() RETURNS trigger"
                           " LANGUAGE plpgsql SECURITY DEFINER"
                           " SET search_path = pg_catalog, pg_temp AS $body$"
                           " BEGIN"
                           "  INSERT INTO korvelund.plan_changes VALUES (NEW.id, NEW.version,"
                           "   clock_timestamp(), session_user,"
                           "   coalesce(current_setting('application_name', true), ''),"
                           "   inet_client_addr(), NEW.change_kind, OLD.base_date,"
                           "   NEW.base_date, OLD.day_width, NEW.day_width);"
                           "  RETURN NULL;"
                           " END $body$"),
            QStringLiteral("CREATE TRIGGER record_plan_change AFTER UPDATE OF version"
                           " ON korvelund.plans FOR EACH ROW"
                           " WHEN (NEW.version > OLD.version)"
                           " EXECUTE FUNCTION korvelund.record_plan_change()"),
            // The roll's rows are not kept: it only shifts every row by the
            // days its entry names.
            QStringLiteral("CREATE FUNCTION korvelund.record_row_change() RETURNS trigger"
                           " LANGUAGE plpgsql SECURITY DEFINER"
                           " SET search_path = pg_catalog, pg_temp AS $body$"
                           " DECLARE"
                           "  old_label bytea := ''::bytea;"
                           "  old_day_cells bytea := ''::bytea;"
                           " BEGIN"
                           "  IF TG_OP = 'UPDATE' THEN"
                           "   IF OLD.label = NEW.label AND OLD.day_cells = NEW.day_cells THEN"
                           "    RETURN NULL;"
                           "   END IF;"
                           "   old_label := OLD.label;"
                           "   old_day_cells := OLD.day_cells;"
                           "  END IF;"
                           "  IF NOT EXISTS (SELECT 1 FROM korvelund.plan_changes c"
                           "   WHERE c.plan_id = NEW.plan_id AND c.version = NEW.version"
                           "   AND c.kind <> 'roll') THEN"
                           "   RETURN NULL;"
                           "  END IF;"
                           "  INSERT INTO korvelund.plan_change_rows VALUES (NEW.plan_id,"
                           "   NEW.version, NEW.row_no, old_label, old_day_cells, NEW.label,"
                           "   NEW.day_cells);"
                           "  RETURN NULL;"
                           " END $body$"),
            QStringLiteral("CREATE TRIGGER record_row_change AFTER INSERT OR UPDATE"
                           " ON korvelund.plan_rows FOR EACH ROW"
                           " EXECUTE FUNCTION korvelund.record_row_change()"),
            // One change as one statement: the plan is locked only inside the
            // server, never while a client's next message travels. Raises the
            // version when the plan still has the expected base date (or
            // version), writes the rows, each only when its version is still
            // the one the client read, and takes all of it back when any was
            // not (then NULL). With the caller's own rights.
            QStringLiteral("CREATE FUNCTION korvelund.write_change(p_plan integer, p_kind text,"
                           " p_base_date date, p_version bigint, p_day_width integer,"
                           " p_rows integer[], p_labels bytea[], p_day_cells bytea[],"
                           " p_row_versions bigint[]) RETURNS bigint"
                           " LANGUAGE plpgsql AS $body$"
                           " DECLARE"
                           "  new_version bigint;"
                           "  written integer;"
                           " BEGIN"
                           "  UPDATE korvelund.plans SET version = version + 1,"
                           "   change_kind = p_kind, day_width = coalesce(p_day_width, day_width)"
                           "   WHERE id = p_plan AND base_date = coalesce(p_base_date, base_date)"
                           "   AND version = coalesce(p_version, version)"
                           "   RETURNING version INTO new_version;"
                           "  IF new_version IS NULL THEN"
                           "   RETURN NULL;"
                           "  END IF;"
                           "  INSERT INTO korvelund.plan_rows AS r"
                           "   (plan_id, row_no, label, day_cells, version)"
                           "   SELECT p_plan, u.row_no, u.label, u.day_cells, new_version"
                           "   FROM unnest(p_rows, p_labels, p_day_cells)"
                           "   AS u(row_no, label, day_cells)"
                           "   ON CONFLICT (plan_id, row_no) DO UPDATE SET label = EXCLUDED.label,"
                           "   day_cells = EXCLUDED.day_cells, version = EXCLUDED.version"
                           "   WHERE p_row_versions IS NULL"
                           "   OR r.version = p_row_versions[array_position(p_rows, r.row_no)];"
                           "  GET DIAGNOSTICS written = ROW_COUNT;"
                           "  IF written < coalesce(array_length(p_rows, 1), 0) THEN"
                           "   RAISE EXCEPTION USING ERRCODE = 'KV001',"
                           "    MESSAGE = 'a row was written by another client';"
                           "  END IF;"
                           "  PERFORM pg_notify('korvelund_plan_' || p_plan, new_version::text);"
                           "  RETURN new_version;"
                           " END $body$"),
        },
        {
            // Only added: programs of format 2 open the plan as before and
            // leave these alone. The level of the migrations lives apart
            // from schema_version, which older programs compare with theirs.
            QStringLiteral("CREATE TABLE korvelund.schema_level (level integer NOT NULL)"),
            // The workshop's calendar of a plan: the text of KALENDER.INI,
            // and a version of its own raised by every write.
            QStringLiteral("CREATE TABLE korvelund.plan_calendars ("
                           " plan_id integer PRIMARY KEY REFERENCES korvelund.plans (id)"
                           "  ON DELETE CASCADE,"
                           " content bytea NOT NULL,"
                           " version bigint NOT NULL)"),
            // Writes the calendar when it is still at the version the client
            // read (NULL otherwise) and tells the plan's clients. As the
            // schema's owner, so that the roles need no new grant, but only
            // for a login that may change the plan.
            QStringLiteral("CREATE FUNCTION korvelund.write_calendar(p_plan integer,"
                           " p_version bigint, p_content bytea) RETURNS bigint"
                           " LANGUAGE plpgsql SECURITY DEFINER"
                           " SET search_path = pg_catalog, pg_temp AS $body$"
                           " DECLARE"
                           "  new_version bigint;"
                           " BEGIN"
                           "  IF NOT has_table_privilege(session_user, 'korvelund.plans',"
                           "   'UPDATE') THEN"
                           "   RAISE EXCEPTION USING ERRCODE = '42501',"
                           "    MESSAGE = 'permission denied for the calendar';"
                           "  END IF;"
                           "  INSERT INTO korvelund.plan_calendars AS c (plan_id, content,"
                           "   version) SELECT p_plan, p_content, 1"
                           "   WHERE p_version = 0"
                           "   ON CONFLICT (plan_id) DO NOTHING"
                           "   RETURNING version INTO new_version;"
                           "  IF new_version IS NULL THEN"
                           "   UPDATE korvelund.plan_calendars SET content = p_content,"
                           "    version = version + 1"
                           "    WHERE plan_id = p_plan AND version = p_version"
                           "    RETURNING version INTO new_version;"
                           "  END IF;"
                           "  IF new_version IS NOT NULL THEN"
                           "   PERFORM pg_notify('korvelund_plan_' || p_plan,"
                           "    'calendar ' || new_version);"
                           "  END IF;"
                           "  RETURN new_version;"
                           " END $body$"),
        },
        orderNumbersMigration(),
        writeFunctionsMigration(),
    };
    return steps;
}

} // namespace korvelund
