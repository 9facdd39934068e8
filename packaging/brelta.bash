# bash completion for brelta                               -*- shell-script -*-

_brelta()
{
    # shellcheck disable=SC2034  # prev: set by _init_completion, not needed here
    local cur prev words cword
    _init_completion || return

    # Options that go with a FILE; add a new one here.
    local options=(--no-mouse --)
    # The answers that stand alone: nothing may follow them.
    local alone=(-h --help -V --version)
    # Only as the first word: every word after it is a file to check or list.
    local first=(--check --nodelist)
    # An application file or a draft of one, in any case.
    local files='[Zz][Vv][Nn]?(.[Dd][Rr][Aa][Ff][Tt])'

    # The program takes one FILE: once it is there, only options may follow.
    local i check=false file=false
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -h | --help | -V | --version) return ;;
            --check | --nodelist) ((i == 1)) && check=true && options=(--) ;;
            --segment)
                # Right after --nodelist it names the segment, a file of any name.
                if ((i == 2)) && [[ ${words[1]} == --nodelist ]]; then
                    ((i == cword - 1)) && _filedir && return
                    ((i++))
                fi
                ;;
            --)
                # Every word after it is a file.
                $check || ! { $file || ((i < cword - 1)); } || return
                _filedir "$files"
                return
                ;;
            -*) ;;
            *) $check || file=true ;;
        esac
    done

    if [[ $cur == -* ]] || $file; then
        ((cword == 1)) && options+=("${alone[@]}" "${first[@]}")
        ((cword == 2)) && [[ ${words[1]} == --nodelist ]] && options+=(--segment)
        mapfile -t COMPREPLY < <(compgen -W "${options[*]}" -- "$cur")
        return
    fi
    _filedir "$files"
    # Before --, a name that starts with - would be read as an option: it is
    # offered as ./NAME.
    for i in "${!COMPREPLY[@]}"; do
        [[ ${COMPREPLY[i]} == -* ]] && COMPREPLY[i]=./${COMPREPLY[i]}
    done
} &&
    complete -F _brelta brelta

# ex: filetype=sh
